// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GuiTestHelpers.h"
#include "plugin/PluginEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{
/** The editor inside a window, as a host shows it: painted as a child, so through its cached picture. */
struct HostedEditor
{
    // Declared before editor, so it is built before the editor that takes it and outlives it.
    TranzelAudioProcessor processor;
    TranzelAudioProcessorEditor editor { processor };
    juce::Component window;

    // Sizes the window to the editor, so the editor fills it exactly and the window and a direct
    // paint of the editor cover the same area.
    HostedEditor()
    {
        window.setSize (editor.getWidth(), editor.getHeight());
        window.addAndMakeVisible (editor);
    }

    // Searches only the editor's direct children for a text button with exactly this label. If
    // none matches it throws, so a renamed button fails the test with its name.
    juce::TextButton& button (const juce::String& text)
    {
        for (auto* child : editor.getChildren())
            if (auto* textButton = dynamic_cast<juce::TextButton*> (child))
                if (textButton->getButtonText() == text)
                    return *textButton;

        throw std::runtime_error ("no button " + text.toStdString());
    }
};

// Paints the component and its children into a cleared, transparent image scaled by scale,
// rounding each side: a width of 301 at scale 2 gives 602 columns.
juce::Image render (juce::Component& component, int width, int height, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

// JUCE 8.0.0 and 8.0.1 clip a child under a scale through an anti-aliased path whose right-hand column
// lets only 253/255 of whatever the child draws through; other versions, and every version at scale 1,
// clip exactly.
constexpr bool clipsScaledChildrenSoftly = JUCE_VERSION >= 0x080000 && JUCE_VERSION < 0x080002;

/** Where a window lets a child's pixels through whole, as a white picture over transparency. */
juce::Image wholePixels (int width, int height, float scale)
{
    // An opaque white child covering the whole window, so any result pixel below full alpha is one
    // the window's clip lets through only in part.
    struct Solid final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    };

    juce::Component window;
    Solid child;
    window.setSize (width, height);
    child.setOpaque (true);
    child.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (child);
    return render (window, width, height, scale);
}

bool isWhole (const juce::Image& mask, int x, int y)
{
    return mask.getPixelAt (x, y).getAlpha() == 0xff;
}

int partPixels (const juce::Image& mask)
{
    int count = 0;

    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x)
            count += isWhole (mask, x, y) ? 0 : 1;

    return count;
}

// Counts differences only where the mask is whole, so a partly clipped column cannot fail the
// comparison. The three images must share a size, which holds because all come from render with
// the same width, height and scale.
int differingPixels (const juce::Image& a, const juce::Image& b, const juce::Image& mask)
{
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += isWhole (mask, x, y) && a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    return count;
}
} // namespace

TEST (EditorPaintCache, WindowShowsExactlyWhatAFreshPaintShowsThroughTicksAndChanges)
{
    // Each scale gets a freshly built editor, so nothing painted at scale 1 carries into scale 2.
    for (const float scale : { 1.0f, 2.0f })
    {
        HostedEditor hosted;
        auto& processor = hosted.processor;
        auto& editor = hosted.editor;

        const auto mask = wholePixels (editor.getWidth(), editor.getHeight(), scale);
        const bool softRightColumn = clipsScaledChildrenSoftly && ! juce::approximatelyEqual (scale, 1.0f);
        // Checks the mask before any comparison: no partial pixels, or, on the soft-clipping
        // versions at scale 2, one per row in the right-hand column. ASSERT ends the test here,
        // since a wrong mask would void every comparison below.
        ASSERT_EQ (partPixels (mask), softRightColumn ? mask.getHeight() : 0) << "at scale " << scale;

        const auto tick = [&]
        { editor.timerCallback(); };
        // Writes through setValue, without the listener notification that setValueNotifyingHost
        // adds, so the editor learns of the change only at its next tick.
        const auto hostSets = [] (juce::AudioProcessorParameter* parameter, float value)
        { parameter->setValue (value); };

        // The steps run in order on one editor and build on each other: the poll after buttonDown
        // sees that pressed state, and switching From Sample Delta off undoes the earlier switch
        // on.
        const std::pair<const char*, std::function<void()>> steps[] = {
            { "opened", [] {} },
            { "a tick with nothing changed", tick },
            { "To Mid-Side switched on by the host, then a tick", [&]
              { hostSets (processor.toMidSide, 1.0f); tick(); } },
            { "From Sample Delta on, knobs enabled at the tick", [&]
              { hostSets (processor.fromSampleDelta, 1.0f); tick(); } },
            { "a tick with nothing changed", tick },
            { "level automated, then a tick", [&]
              { hostSets (processor.softClampLevel, 0.8f); tick(); } },
            { "cut-off automated, then a tick", [&]
              { hostSets (processor.dcRemover, 0.1f); tick(); } },
            { "a click on From Mid-Side", [&]
              { GuiTestHelpers::click (hosted.button ("From Mid-Side")); } },
            { "a button shown pressed", [&]
              { hosted.button ("To Sample Delta").setState (juce::Button::buttonDown); } },
            { "the pressed button's poll", tick },
            { "the mouse over a button", [&]
              { hosted.button ("To Sample Delta").setState (juce::Button::buttonOver); } },
            { "From Sample Delta off, knobs disabled at the tick", [&]
              { hostSets (processor.fromSampleDelta, 0.0f); tick(); } },
            { "two ticks with nothing changed", [&]
              { tick(); tick(); } },
        };

        for (const auto& [what, step] : steps)
        {
            step();
            // The window paints the editor as a child, as a host shows it. Painting the editor
            // directly gives the fresh picture, which must match at every whole pixel.
            const auto shown = render (hosted.window, editor.getWidth(), editor.getHeight(), scale);
            const auto fresh = render (editor, editor.getWidth(), editor.getHeight(), scale);
            EXPECT_EQ (differingPixels (shown, fresh, mask), 0) << what << " at scale " << scale;
        }
    }
}
