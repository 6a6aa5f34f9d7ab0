// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/ui/ui.h>

#include <memory>

namespace quorvel::lv2
{

/** The window the host embeds: it holds the editor at the host's scale inside the host's parent window,
    and tells the host its size whenever the editor's size or the scale changes. */
class Lv2UiWindow final : public juce::Component,
                          private juce::ComponentListener
{
public:
    /** `parent` may be null (a host that embeds the window itself), and so may `hostResize`. */
    Lv2UiWindow (std::unique_ptr<juce::AudioProcessorEditor> editorToHold, void* parent,
                 const LV2UI_Resize* hostResize, float scale);
    ~Lv2UiWindow() override;

    /** The host's window handle of this window. */
    LV2UI_Widget getWidget() const;

    /** The host sets the window's size, in its pixels. */
    void setSizeFromHost (int width, int height);

    void setScale (float scale);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    juce::Rectangle<int> editorArea() const;
    void fitToEditor();

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    const LV2UI_Resize* const hostResize;
    bool resizingForHost = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2UiWindow)
};

} // namespace quorvel::lv2
