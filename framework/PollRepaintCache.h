// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{

/** A rendered picture of a component and its children, for a window that repaints itself on a polling
    timer: a repaint that a poll asks for shows the picture again, since every control that changed has
    already asked for its own repaint; any other repaint renders the whole window afresh. */
class PollRepaintCache final : public CachedComponentImage
{
public:
    explicit PollRepaintCache (Component& owner);
    ~PollRepaintCache() override;

    /** Marks the repaints asked for while it exists as a poll's, which need no new rendering. */
    class ScopedPollRepaint final
    {
    public:
        explicit ScopedPollRepaint (PollRepaintCache& cache) noexcept;
        ~ScopedPollRepaint();

    private:
        PollRepaintCache& cache;

        JUCE_DECLARE_NON_COPYABLE (ScopedPollRepaint)
    };

    void paint (Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const Rectangle<int>& area) override;
    void releaseResources() override;

private:
    Component& owner;
    Image image;
    float imageScale = 0.0f;
    // Set by any repaint that is not a poll's; the picture is then rendered whole before it is shown.
    bool stale = true;
    bool pollRepaint = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PollRepaintCache)
};

} // namespace juce
