// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GuiTestHelpers.h"
#include "framework/LastEditorSize.h"
#include "plugin/PluginEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

using GuiTestHelpers::click;

namespace
{
using Write = std::pair<int, float>;

/** Everything the editor tells the host: the values as (parameter index, value), and the values with
    the change gestures around them as text ("begin 4", "4=0.5", "end 4"). */
struct HostWrites final : juce::AudioProcessorListener
{
    // Each value the processor reports goes into both lists. `writes` keeps the exact float for
    // comparisons such as {4, 0.5f}. `events` keeps it as text between the gestures, formatted by
    // juce::String, so a test that builds its expected text the same way gets the identical
    // string.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        writes.emplace_back (index, value);
        events.add (juce::String (index) + "=" + juce::String (value));
    }

    // Gestures go only into `events`, so tests that compare `writes` with value pairs are not
    // affected by how the editor brackets its changes.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.add ("begin " + juce::String (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.add ("end " + juce::String (index));
    }

    // Other processor changes are not recorded; the override is there because the listener
    // interface requires it.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // The listener stays attached for the whole test, so both lists grow across steps. Tests call
    // this just before the action they check; some clear only `writes` and never read `events`.
    void clear()
    {
        writes.clear();
        events.clear();
    }

    std::vector<Write> writes;
    juce::StringArray events;
};

/** A host's automation write: the parameter changes, nobody is notified. */
void hostSets (juce::AudioProcessorParameter* parameter, float value)
{
    // JUCE's setValue, unlike setValueNotifyingHost, calls no listeners. Neither HostWrites nor
    // the editor hears of the change, and the editor shows it only at its next timerCallback,
    // which the tests that tick after hostSets depend on.
    parameter->setValue (value);
}

float valueOf (const juce::AudioProcessorParameter* parameter)
{
    // The normalised value in 0 to 1, which switchStates compares with 0.5.
    return parameter->getValue();
}

/** The number of pixels, in the area that both pictures cover, whose colour differs by more than
    `tolerance` in any channel. */
int countDifferences (const juce::Image& a, const juce::Image& b, int tolerance)
{
    // Only the area both images share is compared, and alpha is ignored. With a tolerance of 2, a
    // red of 100 against 103 counts as a difference, while 100 against 102 does not.
    int count = 0;
    for (int y = 0; y < std::min (a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < std::min (a.getWidth(), b.getWidth()); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                || std::abs (p.getBlue() - q.getBlue()) > tolerance)
                ++count;
        }
    return count;
}

// Members initialise in declaration order, so the editor is built before the constructor body
// attaches the listener. Anything the editor reports while it is being built is not recorded.
class EditorTest : public testing::Test
{
protected:
    EditorTest()
    {
        processor.addListener (&host);
    }

    ~EditorTest() override
    {
        // The editor goes first, while the listener is still attached, so the gesture end a
        // closing editor sends is still heard. Removing the listener next keeps the processor,
        // which outlives `host` in reverse member order, from holding a pointer to a destroyed
        // listener.
        editor.reset();
        processor.removeListener (&host);
    }

    /** The state the window's reference picture shows: To Mid-Side and From Sample Delta on, both knobs
        off their defaults, taken up by a tick. */
    void showTheDesignedState()
    {
        // Values are normalised and the switches are set fully on. The one tick afterwards brings
        // all four values into the editor's controls.
        hostSets (processor.toMidSide, 1.0f);
        hostSets (processor.fromSampleDelta, 1.0f);
        hostSets (processor.softClampLevel, 0.625f);
        hostSets (processor.dcRemover, 0.35f);
        editor->timerCallback();
    }

    // Searches only the editor's direct children by caption, with `index` 0 to 3 naming the
    // switches in the order of the texts. A missing button throws, which fails the test through
    // the exception.
    juce::TextButton& button (int index)
    {
        const char* texts[] = { "To Mid-Side", "From Mid-Side", "To Sample Delta", "From Sample Delta" };

        for (auto* child : editor->getChildren())
            if (auto* textButton = dynamic_cast<juce::TextButton*> (child))
                if (textButton->getButtonText() == texts[index])
                    return *textButton;

        throw std::runtime_error ("no such button");
    }

    // Matches by the parameter object's address, not by its name.
    ParameterSlider& knob (const juce::AudioParameterFloatQuorvel* parameter)
    {
        for (auto* child : editor->getChildren())
            if (auto* slider = dynamic_cast<ParameterSlider*> (child))
                if (slider->GetParameter() == parameter)
                    return *slider;

        throw std::runtime_error ("no such knob");
    }

    // Relies on the processor listing the four switches first, in the order of the button texts,
    // so parameter index i belongs to button i. The recorded writes are compared on that basis,
    // with Soft-clamp Level at index 4.
    juce::AudioProcessorParameter* switchAt (int index) const
    {
        return processor.getParameters()[index];
    }

    // 0.5 and above counts as on, so a host value of 0.49 reads as off and 0.5 as on, as the click
    // scenarios expect.
    std::array<bool, 4> switchStates() const
    {
        return { valueOf (switchAt (0)) >= 0.5f, valueOf (switchAt (1)) >= 0.5f,
                 valueOf (switchAt (2)) >= 0.5f, valueOf (switchAt (3)) >= 0.5f };
    }

    /** Puts the editor on the screen, where a change of its size is the user's. */
    void showOnScreen()
    {
        // With no style flags, addToDesktop gives the editor a bare native window of its own.
        editor->setVisible (true);
        editor->addToDesktop (0);
        // An ASSERT in a helper leaves only the helper, not the calling test, so the test carries
        // on even if the editor is not showing.
        ASSERT_TRUE (editor->isShowing());
    }

    /** The size menu's items as "text" or "text (ticked)"; with a text given, chooses that item. */
    juce::StringArray sizeMenu (const juce::String& choice = {})
    {
        juce::StringArray items;
        // A fresh menu is built on each call, so the ticks reflect the size at the moment of the
        // call.
        const auto menu = editor->CreateSizeMenu();

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSectionHeader)
                continue;

            items.add (item.text + (item.isTicked ? " (ticked)" : ""));

            // The chosen item's action runs inside the loop after its text has been added, so the
            // returned list still shows the tick as it was before the choice.
            if (item.text == choice)
                item.action();
        }

        return items;
    }

    std::array<bool, 4> buttonStates()
    {
        // Reads what the buttons display, which can lag the parameters until a tick or a click
        // updates them.
        return { button (0).getToggleState(), button (1).getToggleState(),
                 button (2).getToggleState(), button (3).getToggleState() };
    }

    TranzelAudioProcessor processor;
    HostWrites host;
    std::unique_ptr<TranzelAudioProcessorEditor> editor = std::make_unique<TranzelAudioProcessorEditor> (processor);
};
} // namespace

TEST_F (EditorTest, IsTheProcessorsEditor)
{
    EXPECT_TRUE (processor.hasEditor());
    // createEditor makes a second editor beside the fixture's; the unique_ptr deletes it at the
    // end of the test.
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    EXPECT_NE (dynamic_cast<TranzelAudioProcessorEditor*> (created.get()), nullptr);
}

TEST_F (EditorTest, OpensAtItsDesignSizeWithItsLayout)
{
    // 370 by 270 is the design size, which is an editor size of 100 percent.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 370, 270));
    EXPECT_EQ (editor->GetEditorSize(), 100);

    struct Expected
    {
        juce::Rectangle<int> bounds;
        const char* tooltip;
    };

    // The buttons sit 50 pixels apart in one column, from y 70 to 220, and only the two
    // sample-delta switches carry a tooltip.
    const Expected expected[] = {
        { { 15, 70, 140, 35 }, "" },
        { { 15, 120, 140, 35 }, "" },
        { { 15, 170, 140, 35 }, "The output consists of the difference between each sample and the previous" },
        { { 15, 220, 140, 35 }, "Incoming samples are summed (accumulated)" },
    };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (button (i).getBounds(), expected[i].bounds) << i;
        EXPECT_EQ (button (i).getTooltip(), expected[i].tooltip) << i;
        EXPECT_TRUE (button (i).isToggleable());
        // A button shows a toggle state, but a click does not flip it by itself; the state comes
        // from the parameters.
        EXPECT_FALSE (button (i).getClickingTogglesState());
    }

    // The last button ends at 220 + 35 = 255, leaving 15 pixels to the bottom edge at 270, the
    // same as the 15-pixel left margin.
    EXPECT_EQ (editor->getHeight() - button (3).getBottom(), 15);

    auto& level = knob (processor.softClampLevel);
    auto& dc = knob (processor.dcRemover);
    EXPECT_EQ (level.getBounds(), juce::Rectangle<int> (160, 80, 110, 100));
    // The knobs overlap: Soft-clamp Level spans x 160 to 270 and DC Remover 255 to 365. That gives
    // 15 shared pixels, so the child order decides which knob is drawn over the other.
    EXPECT_EQ (dc.getBounds(), juce::Rectangle<int> (255, 80, 110, 100));
    EXPECT_GT (editor->getIndexOfChildComponent (&dc), editor->getIndexOfChildComponent (&level)); // DC Remover on top

    // Both knobs are continuous, and the framework's layout puts each value box at the bottom, centred.
    for (auto [slider, x] : { std::pair { &level, 165 }, std::pair { &dc, 260 } })
    {
        EXPECT_EQ (slider->getMinimum(), 0.0);
        EXPECT_EQ (slider->getMaximum(), 1.0);
        EXPECT_EQ (slider->getInterval(), 0.0);

        auto* valueBox = dynamic_cast<juce::Label*> (slider->getChildComponent (0));
        ASSERT_NE (valueBox, nullptr);
        // The value box is 100 of the knob's 110 pixels wide, leaving 5 on each side, so its x is
        // the knob's plus 5 (165 and 260). Its y of 160 plus a height of 20 ends at 180, the
        // knob's bottom edge of 80 + 100.
        EXPECT_EQ (valueBox->getBounds() + slider->getPosition(), juce::Rectangle<int> (x, 160, 100, 20));
    }

    EXPECT_TRUE (editor->isTimerRunning());
    // A 33 ms interval gives about 30 ticks a second, which is the delay before a host's change
    // reaches the controls.
    EXPECT_EQ (editor->getTimerInterval(), 33);
    EXPECT_EQ (TranzelAudioProcessorEditor::GetVersionText(), "version " JucePlugin_VersionString " - www.quorvel.example");
}

TEST_F (EditorTest, PairsSwitchOffTheirPartnerWhenSwitchedOn)
{
    using States = std::array<bool, 4>;

    // One click, the host writes it must cause in order, and the switch states afterwards, which
    // the parameters and the buttons must both show.
    struct Click
    {
        int button;
        std::vector<Write> writes;
        States after;
    };

    struct Scenario
    {
        const char* name;
        std::array<float, 4> hostValues; // set by the host after the last tick, so the buttons do not show them yet
        std::vector<Click> clicks;
    };

    // In "a click that agrees with the host", button 0 still shows off while parameter 0 is
    // already 1, so its click writes nothing. Parameter 3 at 0.5 counts as on, so clicking button
    // 3 turns it off and writes {3, 0}. When a switch goes on, its partner is written as off even
    // if it already was, as the first and fourth scenarios expect.
    const Scenario scenarios[] = {
        { "on, partner on, off again",
          { 0, 0, 0, 0 },
          { { 0, { { 0, 1.0f }, { 1, 0.0f } }, { true, false, false, false } },
            { 1, { { 1, 1.0f }, { 0, 0.0f } }, { false, true, false, false } },
            { 1, { { 1, 0.0f } }, { false, false, false, false } } } },
        { "the pairs are independent",
          { 0, 0, 0, 0 },
          { { 0, { { 0, 1.0f }, { 1, 0.0f } }, { true, false, false, false } },
            { 2, { { 2, 1.0f }, { 3, 0.0f } }, { true, false, true, false } },
            { 3, { { 3, 1.0f }, { 2, 0.0f } }, { true, false, false, true } } } },
        { "a click that agrees with the host writes nothing",
          { 1, 0, 0, 0.5f },
          { { 0, {}, { true, false, false, true } },
            { 3, { { 3, 0.0f } }, { true, false, false, false } } } },
        { "just below the threshold counts as off",
          { 0, 0.49f, 0, 0 },
          { { 1, { { 1, 1.0f }, { 0, 0.0f } }, { false, true, false, false } } } },
        { "switching off leaves the partner on",
          { 1, 1, 0, 0 },
          { { 0, {}, { true, true, false, false } },
            { 0, { { 0, 0.0f } }, { false, true, false, false } } } },
    };

    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);

        // All four switches are cleared before the new editor exists, so its buttons start from
        // off whatever the previous scenario left.
        for (int i = 0; i < 4; ++i)
            hostSets (switchAt (i), 0.0f);

        // The assignment deletes the previous scenario's editor, so button states left by its
        // clicks do not carry over.
        editor = std::make_unique<TranzelAudioProcessorEditor> (processor);

        for (int i = 0; i < 4; ++i)
            hostSets (switchAt (i), scenario.hostValues[(size_t) i]);

        for (const auto& step : scenario.clicks)
        {
            // Only the values are cleared; the gesture events pile up here, but this test never
            // reads them.
            host.writes.clear();
            click (button (step.button));
            EXPECT_EQ (host.writes, step.writes) << "click on " << step.button;
            EXPECT_EQ (switchStates(), step.after) << "click on " << step.button;
            EXPECT_EQ (buttonStates(), step.after) << "click on " << step.button;
        }
    }
}

TEST_F (EditorTest, KnobsAreEnabledOnlyWithFromSampleDelta)
{
    auto& level = knob (processor.softClampLevel);
    auto& dc = knob (processor.dcRemover);
    // All switches start off, so neither knob is enabled.
    EXPECT_FALSE (level.isEnabled());
    EXPECT_FALSE (dc.isEnabled());

    hostSets (processor.fromSampleDelta, 1.0f);
    EXPECT_FALSE (level.isEnabled()) << "only the next tick shows a host's change";
    editor->timerCallback();
    EXPECT_TRUE (level.isEnabled());
    EXPECT_TRUE (dc.isEnabled());

    click (button (2)); // To Sample Delta switches its partner off, and the knobs follow at once
    EXPECT_FALSE (level.isEnabled());
    EXPECT_FALSE (dc.isEnabled());
}

TEST_F (EditorTest, KnobsFollowTheHostAtTheNextTickWithoutEchoing)
{
    auto& level = knob (processor.softClampLevel);
    auto& dc = knob (processor.dcRemover);

    hostSets (processor.softClampLevel, 0.8f);
    hostSets (processor.dcRemover, 0.25f);
    EXPECT_EQ (level.getValue(), 0.0) << "knobs show nothing before the first tick";

    editor->timerCallback();

    // The slider works on the normalised 0 to 1 value and holds the parameter's float widened to
    // double, so the comparison can be exact.
    EXPECT_EQ (level.getValue(), (double) 0.8f);
    EXPECT_EQ (dc.getValue(), (double) 0.25f);
    // These texts are the parameters' display forms for those normalised values, read through the
    // slider.
    EXPECT_EQ (level.getTextFromValue (level.getValue()), "+22 dB");
    EXPECT_EQ (dc.getTextFromValue (dc.getValue()), "3.2 Hz");
    // Updating the knobs from a tick sends nothing back to the host.
    EXPECT_TRUE (host.writes.empty());
}

TEST_F (EditorTest, KnobInputIsWrittenToTheHost)
{
    hostSets (processor.fromSampleDelta, 1.0f);
    hostSets (processor.softClampLevel, 0.9f);
    editor->timerCallback();
    auto& level = knob (processor.softClampLevel);
    juce::Component& component = level;

    // A double-click in the knob's middle sets the parameter back to 0.5 and reports exactly one
    // write, at index 4.
    component.mouseDoubleClick (GuiTestHelpers::mouseEvent (level, { 55, 40 }, { 55, 40 }, {}, 2));
    EXPECT_EQ (valueOf (processor.softClampLevel), 0.5f);
    EXPECT_EQ (host.writes, (std::vector<Write> { { 4, 0.5f } }));

    host.writes.clear();
    const juce::Point<float> start { 55, 40 };
    component.mouseDown (GuiTestHelpers::mouseEvent (level, start, start));
    // Starting from 0.5, an upward drag of 50 pixels ends at 0.7, a change of 0.2. EXPECT_FLOAT_EQ
    // allows for float rounding along the way.
    component.mouseDrag (GuiTestHelpers::mouseEvent (level, start.translated (0, -50), start));
    component.mouseUp (GuiTestHelpers::mouseEvent (level, start.translated (0, -50), start));
    EXPECT_FLOAT_EQ (valueOf (processor.softClampLevel), 0.7f);
    ASSERT_FALSE (host.writes.empty());
    // The number of writes during a drag is left open; the test checks only that the last one
    // belongs to Soft-clamp Level.
    EXPECT_EQ (host.writes.back().first, 4);

    // A disabled knob takes no input.
    hostSets (processor.fromSampleDelta, 0.0f);
    // This tick disables the knob. Writes are cleared after it so that only what the double-click
    // causes is checked.
    editor->timerCallback();
    host.writes.clear();
    component.mouseDoubleClick (GuiTestHelpers::mouseEvent (level, { 55, 40 }, { 55, 40 }, {}, 2));
    EXPECT_TRUE (host.writes.empty());
}

TEST_F (EditorTest, EveryEditIsOneChangeGestureTowardsTheHost)
{
    hostSets (processor.fromSampleDelta, 1.0f);
    hostSets (processor.softClampLevel, 0.9f);
    editor->timerCallback();
    auto& level = knob (processor.softClampLevel);
    juce::Component& knobComponent = level;
    const juce::Point<float> centre { 55, 40 };
    // Presses and releases always happen at the knob's centre, so a press by itself moves nothing.
    const auto press = [&] (juce::ModifierKeys modifiers, int clicks)
    { knobComponent.mouseDown (GuiTestHelpers::mouseEvent (level, centre, centre, modifiers, clicks)); };
    const auto release = [&]
    { knobComponent.mouseUp (GuiTestHelpers::mouseEvent (level, centre, centre)); };
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    struct Edit
    {
        const char* name;
        std::function<void()> perform;
        juce::StringArray events;
    };

    // The edits run in order on one shared state. The second click on button 0 turns off what the
    // first turned on, and the knob edits rely on From Sample Delta having been switched on before
    // the first tick.
    const Edit edits[] = {
        { "a button switching on writes itself and its partner", [&]
          { click (button (0)); },
          { "begin 0", "0=1", "end 0", "begin 1", "1=0", "end 1" } },
        { "a button switching off writes itself", [&]
          { click (button (0)); },
          { "begin 0", "0=0", "end 0" } },
        { "a drag is one gesture around its values", [&]
          {
              // The drag goes 25 pixels up and then 25 down, giving two values; the press and
              // release write no value of their own.
              press (left, 1);
              knobComponent.mouseDrag (GuiTestHelpers::mouseEvent (level, centre.translated (0, -25), centre));
              knobComponent.mouseDrag (GuiTestHelpers::mouseEvent (level, centre.translated (0, 25), centre));
              release();
          },
          { "begin 4", "4=*", "4=*", "end 4" } },
        { "a Ctrl-click returns to the default in a gesture", [&]
          {
              press (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), 1);
              release();
          },
          { "begin 4", "4=0.5", "end 4" } },
        { "a double-click's press, reset and release give whole gestures, never nested ones", [&]
          {
              // The knob is moved off 0.5 and ticked so that the reset has something to write. The
              // first press and release make an empty gesture. The second press opens a gesture
              // that the double-click's reset falls inside, and the release closes it, so no begin
              // ever sits inside another.
              hostSets (processor.softClampLevel, 0.9f);
              editor->timerCallback();
              press (left, 1);
              release();
              press (left, 2);
              knobComponent.mouseDoubleClick (GuiTestHelpers::mouseEvent (level, centre, centre, left, 2));
              release();
          },
          { "begin 4", "end 4", "begin 4", "4=0.5", "end 4" } },
    };

    // The knob edits start from 0.5, which the tick puts on the knob.
    hostSets (processor.softClampLevel, 0.5f);
    editor->timerCallback();

    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.name);
        host.clear();
        edit.perform();

        // "4=*" stands for any value written to parameter 4.
        bool matches = host.events.size() == edit.events.size();
        // A trailing "*" turns the rest of the text into a prefix: "4=*" accepts "4=0.62" or any
        // other value for parameter 4, but not "5=0.62". A length mismatch fails at once, before
        // any event is compared.
        for (int i = 0; matches && i < edit.events.size(); ++i)
            matches = edit.events[i].endsWith ("*") ? host.events[i].startsWith (edit.events[i].dropLastCharacters (1))
                                                    : host.events[i] == edit.events[i];

        EXPECT_TRUE (matches) << host.events.joinIntoString (", ") << " instead of " << edit.events.joinIntoString (", ");
    }

    // Closing the window in the middle of a drag still ends the gesture.
    host.clear();
    // The press opens a gesture without writing a value, and deleting the editor with no release
    // must still close it.
    press (left, 1);
    editor.reset();
    EXPECT_EQ (host.events.joinIntoString (", "), "begin 4, end 4");
}

TEST_F (EditorTest, TicksClicksAndKnobChangesAskForARecalculation)
{
    const auto b0For = [this] (double rate)
    {
        // The expected coefficient is computed from the same mapped parameter value the processor
        // uses, so a coefficient left over from an older rate differs from it.
        const double w = (double) processor.dcRemover->GetMappedValue() * (double) 6.283186f;
        // b0 depends on the rate: raising it from 44100 to 48100 changes 2·rate from 88200 to
        // 96200, and so changes b0 for the same w.
        return 2.0 * rate / (2.0 * rate + w);
    };
    juce::AudioBuffer<float> buffer (2, 32);
    juce::MidiBuffer midi;

    const std::pair<const char*, std::function<void()>> triggers[] = {
        { "tick", [this]
          { editor->timerCallback(); } },
        { "click", [this]
          { click (button (0)); } },
        // The knob is turned to the value that the parameter has already (the host wrote it after the
        // last tick), so the processor's own check for moved parameters finds nothing to recalculate.
        { "knob", [this]
          {
              auto& dc = knob (processor.dcRemover);
              // Moving the slider away first, without notification, makes the next setValue a real
              // change. The slider therefore reports it, even though the value it lands on is the
              // parameter's own.
              dc.setValue (0.9, juce::dontSendNotification);
              dc.setValue ((double) processor.dcRemover->get(), juce::sendNotificationSync);
          } },
    };

    // The rate carries over between triggers: the tick runs at 44100 then 48100, the click at
    // 48100 then 52100, and the knob at 52100 then 56100.
    double rate = 44100.0;

    for (const auto& [name, trigger] : triggers)
    {
        SCOPED_TRACE (name);
        processor.setRateAndBufferSizeDetails (rate, 32);
        processor.processBlock (buffer, midi);

        // A new rate alone reaches the filter only at the next recalculation.
        rate += 4000.0;
        processor.setRateAndBufferSizeDetails (rate, 32);
        processor.processBlock (buffer, midi);
        // Guards the test's premise: if the new rate alone had reached the filter, the later check
        // would pass without the trigger.
        ASSERT_NE (processor.getDcFilter().b0, b0For (rate));

        trigger();
        processor.processBlock (buffer, midi);
        // The trigger's request takes effect in this next block, which uses the raised rate.
        EXPECT_DOUBLE_EQ (processor.getDcFilter().b0, b0For (rate));
    }
}

TEST_F (EditorTest, RendersAsDesigned)
{
    showTheDesignedState();

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    const auto file = juce::File (QUORVEL_TEST_OUTPUT_DIR).getChildFile ("editor.png");
    // JUCE's FileOutputStream writes at the end of an existing file, so the old picture is deleted
    // first to keep the file a single PNG.
    file.deleteFile();
    {
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }
    // The path is printed so the picture can be inspected when a probe fails.
    std::printf ("The rendered editor: %s\n", file.getFullPathName().toRawUTF8());

    struct Probe
    {
        const char* what;
        int x, y;
        juce::uint32 argb;
    };

    // Each probe compares one pixel's whole ARGB value exactly, including full opacity, in the
    // picture taken at scale 1.
    const Probe probes[] = {
        { "background, bottom left", 5, 262, 0xff102818 },
        { "background, right", 300, 240, 0xff102818 },
        { "background in a button's unpainted corner", 154, 121, 0xff102818 },
        { "title bar", 2, 2, 0xff000000 },
        { "title bar, right end", 366, 22, 0xff000000 },
        { "face of the button that is on", 17, 72, 0xff808080 },
        { "face of a button that is off", 17, 122, 0xff484848 },
        { "shadow of a button", 154, 140, 0xff000000 },
        { "background under the size grip", 366, 266, 0xff102818 },
    };

    for (const auto& probe : probes)
        EXPECT_EQ (image.getPixelAt (probe.x, probe.y).getARGB(), probe.argb) << probe.what;

    struct Text
    {
        const char* what;
        juce::Rectangle<int> area;
        juce::uint32 argb;
    };

    // Antialiased text reaches its colour only where a glyph covers a whole pixel.
    const Text texts[] = {
        { "title", { 7, 6, 363, 14 }, 0xffd0d0d0 },
        { "version line", { 7, 27, 363, 14 }, 0xff709078 },
        { "caption", { 160, 70, 110, 16 }, 0xffffffff },
        { "text of the button that is on", { 26, 75, 120, 23 }, 0xffffffff },
        { "text of a button that is off", { 26, 125, 120, 23 }, 0xffb0b0b0 },
    };

    for (const auto& text : texts)
    {
        // The brightest pixel in each area stands for the text's colour, and 6 per channel is
        // allowed for antialiasing and font rendering.
        const auto brightest = GuiTestHelpers::brightestPixel (image, text.area);
        const juce::Colour expected (text.argb);
        EXPECT_NEAR (brightest.getRed(), expected.getRed(), 6) << text.what;
        EXPECT_NEAR (brightest.getGreen(), expected.getGreen(), 6) << text.what;
        EXPECT_NEAR (brightest.getBlue(), expected.getBlue(), 6) << text.what;
    }
}

TEST_F (EditorTest, ScreenReadersReadAndOperateEveryControl)
{
    // JUCE gives components accessibility handlers only inside a window.
    editor->addToDesktop (0);
    // Only the first switch is on, so the checks below expect button 0 alone to read as on.
    hostSets (processor.toMidSide, 1.0f);
    editor->timerCallback();

    auto* window = editor->getAccessibilityHandler();
    ASSERT_NE (window, nullptr);

    juce::StringArray texts;
    // The static texts are collected in the window handler's child order, each as its title and
    // the value it reads.
    for (auto* child : window->getChildren())
        if (child->getRole() == juce::AccessibilityRole::staticText)
            texts.add (child->getTitle() + " / " + child->getValueInterface()->getCurrentValueAsString());

    EXPECT_EQ (texts.joinIntoString (", "),
               "Quorvel's Tranzel / Quorvel's Tranzel, version " JucePlugin_VersionString " - www.quorvel.example / version " JucePlugin_VersionString " - www.quorvel.example");

    // The switches: toggles titled with their texts that read on or off.
    for (int i = 0; i < 4; ++i)
    {
        auto* handler = button (i).getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        SCOPED_TRACE (button (i).getButtonText());
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::toggleButton);
        EXPECT_EQ (handler->getTitle(), button (i).getButtonText());
        EXPECT_EQ (handler->getHelp(), button (i).getTooltip());
        EXPECT_TRUE (handler->getCurrentState().isCheckable());
        EXPECT_EQ (handler->getCurrentState().isChecked(), i == 0);
        EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), i == 0 ? "On" : "Off");
        // Each switch's handler must be a direct accessibility child of the window, not nested
        // under another.
        EXPECT_NE (std::find (window->getChildren().begin(), window->getChildren().end(), handler), window->getChildren().end());
    }

    // Toggling one is a click: the switch and its partner are written, each in a gesture, and it reads on.
    host.clear();
    auto* fromMidSide = button (1).getAccessibilityHandler();
    // The toggle's writes do not arrive at once, so the test runs the message loop until six
    // events have arrived: two gestures of three each.
    ASSERT_TRUE (fromMidSide->getActions().invoke (juce::AccessibilityActionType::toggle));
    ASSERT_TRUE (GuiTestHelpers::dispatchMessagesUntil ([&]
                                                        { return host.events.size() >= 6; }));
    // Toggling From Mid-Side first writes itself on, then its partner To Mid-Side off, each in its
    // own gesture.
    EXPECT_EQ (host.events.joinIntoString (", "), "begin 1, 1=1, end 1, begin 0, 0=0, end 0");
    EXPECT_TRUE (fromMidSide->getCurrentState().isChecked());
    EXPECT_EQ (fromMidSide->getValueInterface()->getCurrentValueAsString(), "On");
    EXPECT_FALSE (button (0).getAccessibilityHandler()->getCurrentState().isChecked());

    host.clear();
    // The press action on From Sample Delta works like the toggle, switching it on and writing To
    // Sample Delta off. It leaves From Sample Delta on, which the knob cases below need for
    // enabled knobs.
    ASSERT_TRUE (button (3).getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press));
    ASSERT_TRUE (GuiTestHelpers::dispatchMessagesUntil ([&]
                                                        { return host.events.size() >= 6; }));
    EXPECT_EQ (host.events.joinIntoString (", "), "begin 3, 3=1, end 3, begin 2, 2=0, end 2");

    // The knobs: titled with their parameters' names, read as the window shows them, set in units.
    struct KnobCase
    {
        juce::AudioParameterFloatQuorvel* parameter;
        const char* title;
        const char* shownAtDefault;
        const char* typed;
        const char* shownAfter;
    };

    const KnobCase knobCases[] = {
        { processor.softClampLevel, "Soft-clamp Level", "+10 dB", "+20 dB", "+20 dB" },
        { processor.softClampLevel, "Soft-clamp Level", "+10 dB", "0", "0 dB" },
        { processor.dcRemover, "DC Remover", "10.0 Hz", "3.2 Hz", "3.2 Hz" },
    };

    for (const auto& c : knobCases)
    {
        SCOPED_TRACE (c.typed);
        // Each case starts from the normalised 0.5, which the knob shows as the "shownAtDefault"
        // text after the tick.
        hostSets (c.parameter, 0.5f);
        editor->timerCallback();

        auto& slider = knob (c.parameter);
        ASSERT_TRUE (slider.isEnabled());
        auto* handler = slider.getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
        EXPECT_EQ (handler->getTitle(), c.title);
        auto* value = handler->getValueInterface();
        ASSERT_NE (value, nullptr);
        EXPECT_FALSE (value->isReadOnly());
        EXPECT_EQ (value->getCurrentValueAsString(), c.shownAtDefault);

        const auto index = c.parameter->getParameterIndex();
        // The expected value comes from the parameter's own text parsing, so what is checked is
        // the path through the accessibility value, not the mapping. ASSERT_GT makes sure the
        // typed text moves the value more than 0.01 from 0.5, so a write must happen.
        const auto expected = static_cast<const juce::AudioProcessorParameter&> (*c.parameter).getValueForText (c.typed);
        ASSERT_GT (std::abs (expected - 0.5f), 0.01f);
        host.clear();
        // The value arrives as one gesture around a single write, the same bracket a mouse edit
        // gets.
        value->setValueAsString (c.typed);

        EXPECT_EQ (valueOf (c.parameter), expected);
        EXPECT_EQ (host.events.joinIntoString (", "),
                   "begin " + juce::String (index) + ", " + juce::String (index) + "=" + juce::String (expected) + ", end " + juce::String (index));
        EXPECT_EQ (value->getCurrentValueAsString(), c.shownAfter);
    }

    // A disabled knob is read-only: a value set from a screen reader writes nothing and opens no gesture.
    hostSets (processor.fromSampleDelta, 0.0f);
    // This tick disables both knobs, which makes their accessibility values read-only.
    editor->timerCallback();
    auto* level = knob (processor.softClampLevel).getAccessibilityHandler()->getValueInterface();
    EXPECT_TRUE (level->isReadOnly());
    host.clear();
    level->setValueAsString ("+30 dB");
    // Both the text form and the numeric form of setting the value are tried.
    level->setValue (1.0);
    EXPECT_TRUE (host.events.isEmpty()) << host.events.joinIntoString (", ");
}

TEST_F (EditorTest, AKnobDisabledInTheMiddleOfADragWritesNothingMoreAndEndsItsGesture)
{
    hostSets (processor.fromSampleDelta, 1.0f);
    hostSets (processor.softClampLevel, 0.5f);
    editor->timerCallback();
    auto& level = knob (processor.softClampLevel);
    juce::Component& component = level;
    const juce::Point<float> start { 55, 40 };

    host.clear();
    component.mouseDown (GuiTestHelpers::mouseEvent (level, start, start));
    component.mouseDrag (GuiTestHelpers::mouseEvent (level, start.translated (0, -25), start));
    // The press has opened a gesture and the drag has written one value: "begin 4" followed by one
    // "4=" entry.
    ASSERT_EQ (host.events.size(), 2) << host.events.joinIntoString (", ");
    const auto valueWhenDisabled = valueOf (processor.softClampLevel);

    // Automation switches From Sample Delta off while the knob is held.
    hostSets (processor.fromSampleDelta, 0.0f);
    // The knob is disabled while the mouse is still held down; a tick is the only way the host's
    // change reaches it.
    editor->timerCallback();
    ASSERT_FALSE (level.isEnabled());

    // Neither the mouse nor the keyboard moves it any more.
    component.mouseDrag (GuiTestHelpers::mouseEvent (level, start.translated (0, -75), start));
    component.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    component.mouseUp (GuiTestHelpers::mouseEvent (level, start.translated (0, -75), start));

    EXPECT_EQ (valueOf (processor.softClampLevel), valueWhenDisabled);
    // The recorded value's exact text is replaced by "*". The check then reads as one gesture
    // holding one value, still the value from before disabling, followed by an end.
    EXPECT_EQ (host.events.joinIntoString (", ").replace (juce::String (valueWhenDisabled), "*"), "begin 4, 4=*, end 4");
}

TEST_F (EditorTest, FollowsTheHostsScaleAndDrawsSharplyAtIt)
{
    showTheDesignedState();

    // This picture at scale 1 is taken before any scaling and later serves as the enlarged
    // comparison.
    const auto atOne = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);

        // As JUCE's VST3 and LV2 wrappers do with the host's scale: the editor sits in the host's window
        // and is given the scale, which becomes its transform.
        juce::Component hostWindow;
        hostWindow.addAndMakeVisible (*editor);
        // The scale factor becomes a transform on the editor; its own bounds and layout stay those
        // of the design.
        editor->setScaleFactor (scale);

        const auto scaled = [scale] (juce::Rectangle<int> r)
        { return r.toFloat() * scale; };
        EXPECT_EQ (editor->getBoundsInParent().toFloat(), scaled ({ 0, 0, 370, 270 }));
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 370, 270)) << "the layout is the same, only scaled";

        // The buttons map through the transform; at 2.0 the first one lies at 30, 140 with a size
        // of 280 by 70.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (hostWindow.getLocalArea (&button (i), button (i).getLocalBounds().toFloat()), scaled ({ 15, 70 + 50 * i, 140, 35 }));

        EXPECT_EQ (hostWindow.getLocalArea (&knob (processor.softClampLevel), knob (processor.softClampLevel).getLocalBounds().toFloat()),
                   scaled ({ 160, 80, 110, 100 }));

        // The host window is sized to the scaled editor and rounded to whole pixels; at 1.5 that
        // is 555 by 405.
        hostWindow.setSize (juce::roundToInt (370.0f * scale), juce::roundToInt (270.0f * scale));
        const auto picture = hostWindow.createComponentSnapshot (hostWindow.getLocalBounds(), true, 1.0f);

        // What JUCE draws for the same window straight at this scale, without the editor's picture cache.
        TranzelAudioProcessorEditor direct (processor);
        // A second editor, drawn directly at the scale with no cached picture, serves as the
        // reference. updateAllParameters gives its controls the same states the ticked editor
        // shows.
        direct.setCachedComponentImage (nullptr);
        direct.updateAllParameters();
        const auto drawnAtScale = direct.createComponentSnapshot (direct.getLocalBounds(), true, scale);

        ASSERT_EQ (picture.getBounds(), drawnAtScale.getBounds());
        EXPECT_EQ (countDifferences (picture, drawnAtScale, 2), 0);

        // And not the picture at 1 enlarged: the text and the knobs have the detail of the scale.
        if (scale > 1.0f)
        {
            const auto enlarged = atOne.rescaled (picture.getWidth(), picture.getHeight(), juce::Graphics::highResamplingQuality);
            const auto differences = countDifferences (picture, enlarged, 32);
            std::printf ("At %.1f, %d of %d pixels differ from the picture at 1 enlarged.\n", (double) scale, differences,
                         picture.getWidth() * picture.getHeight());
            // More than one percent of the pixels must differ by over 32 in some channel. At 1.5
            // the picture has 555 × 405 = 224775 pixels, so more than 2247 must differ.
            EXPECT_GT (differences, picture.getWidth() * picture.getHeight() / 100);
        }

        // The design's colours where the design puts them, at every scale.
        const std::pair<juce::Point<int>, juce::uint32> probes[] = {
            { { 5, 262 }, 0xff102818 },
            { { 2, 2 }, 0xff000000 },
            { { 17, 72 }, 0xff808080 },
            { { 17, 122 }, 0xff484848 },
        };

        // The probe positions scale with the picture; at 2.0 the face of the button that is on, at
        // 17, 72, is read at 34, 144.
        for (const auto& [at, argb] : probes)
            EXPECT_EQ (picture.getPixelAt (juce::roundToInt ((float) at.x * scale), juce::roundToInt ((float) at.y * scale)).getARGB(), argb)
                << at.x << ", " << at.y;

        // The scale is reset and the editor detached before the loop's local host window is
        // destroyed, so each iteration starts from an unscaled editor with no parent.
        editor->setScaleFactor (1.0f);
        hostWindow.removeChildComponent (editor.get());
    }
}

TEST_F (EditorTest, NothingInTheWindowTakesTheKeyboard)
{
    // A click hands the keyboard focus to the clicked component if it wants it, or else to the first
    // component of the window that does (the default of the focus order): with none, the host keeps the
    // keyboard. Enabled knobs are checked, as disabled ones take no clicks.
    hostSets (processor.fromSampleDelta, 1.0f);
    editor->timerCallback();

    // Walks breadth first by index rather than with iterators, because push_back can reallocate
    // the vector while it is being walked.
    std::vector<juce::Component*> components { editor.get() };
    for (size_t i = 0; i < components.size(); ++i)
        for (auto* child : components[i]->getChildren())
            components.push_back (child);

    // The window, four buttons and two knobs make seven, so more than seven shows that the knobs'
    // own parts were reached.
    ASSERT_GT (components.size(), 7u) << "the window, four buttons, two knobs and the knobs' parts";

    // A click hands a component the focus only if it both wants focus and lets clicks take it, so
    // every component must lack at least one of the two.
    for (auto* component : components)
        EXPECT_FALSE (component->getWantsKeyboardFocus() && component->getMouseClickGrabsKeyboardFocus())
            << component->getTitle() << " " << typeid (*component).name();

    EXPECT_EQ (juce::KeyboardFocusTraverser().getDefaultComponent (editor.get()), nullptr);
}

TEST_F (EditorTest, EverySizeDrawsTheDesignAsOnePicture)
{
    showTheDesignedState();
    showOnScreen();
    // Seven sizes from 75 to 300 percent, with 100 ticked at the start.
    EXPECT_EQ (sizeMenu().joinIntoString (", "), "75 %, 100 % (ticked), 125 %, 150 %, 200 %, 250 %, 300 %");

    struct Case
    {
        const char* item;
        int size;
        juce::Rectangle<int> window;
    };

    // Bounds are the design size times the scale, rounded, with these halves going up. At 75
    // percent, 277.5 gives 278 and 202.5 gives 203; at 125 percent, 462.5 and 337.5 give 463 and
    // 338.
    const Case cases[] = {
        { "150 %", 150, { 0, 0, 555, 405 } },
        { "75 %", 75, { 0, 0, 278, 203 } },
        { "125 %", 125, { 0, 0, 463, 338 } },
        { "300 %", 300, { 0, 0, 1110, 810 } },
        { "100 %", 100, { 0, 0, 370, 270 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        // Choosing the item resizes at once: no tick runs before the size is checked on both the
        // editor and the processor.
        sizeMenu (c.item);
        const auto scale = (float) c.size / 100.0f;

        EXPECT_EQ (editor->getBounds(), c.window);
        EXPECT_EQ (editor->GetEditorSize(), c.size);
        EXPECT_EQ (processor.GetEditorSize(), c.size);
        EXPECT_TRUE (sizeMenu().contains (juce::String (c.item) + " (ticked)"));

        // The controls keep the design's bounds; the design's scale places them.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (button (i).getBounds(), juce::Rectangle<int> (15, 70 + 50 * i, 140, 35));
            // Button bounds stay in design coordinates, and the editor's transform maps them; at
            // 150 percent the first button covers 22.5, 105, 210 by 52.5.
            EXPECT_EQ (editor->getLocalArea (&button (i), button (i).getLocalBounds().toFloat()),
                       juce::Rectangle<float> (15.0f, 70.0f + 50.0f * (float) i, 140.0f, 35.0f) * scale);
        }

        EXPECT_EQ (knob (processor.dcRemover).getBounds(), juce::Rectangle<int> (255, 80, 110, 100));

        // The same picture as the window at 100 % drawn at this scale: drawn from the design, not enlarged.
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        // The reference editor stays at 100 and is painted under a scale transform into a blank
        // image of the picture's size. The window at each size must match the design drawn
        // directly at that scale.
        TranzelAudioProcessorEditor atDesignSize (processor);
        atDesignSize.SetEditorSize (100);
        atDesignSize.setCachedComponentImage (nullptr);
        atDesignSize.updateAllParameters();
        juce::Image drawnAtScale (picture.getFormat(), picture.getWidth(), picture.getHeight(), true);
        {
            juce::Graphics g (drawnAtScale);
            g.addTransform (juce::AffineTransform::scale (scale));
            atDesignSize.paintEntireComponent (g, true);
        }

        // Where a size's whole pixels pass the design's edge, the last column and row are partly outside it.
        const juce::Rectangle<int> inside (picture.getWidth() - 1, picture.getHeight() - 1);
        // At 75 percent the design ends at 277.5 pixels, so column 277 is half outside it; that
        // column and the last row are left out of the comparison.
        EXPECT_EQ (countDifferences (picture.getClippedImage (inside), drawnAtScale.getClippedImage (inside), 2), 0);
    }
}

TEST_F (EditorTest, TheSizeBelongsToTheInstanceAndANewOneOpensAtTheLastChosen)
{
    const auto lastChosen = [this]
    { return LastEditorSize::Load (processor.getName()); };
    const auto windowOf = [] (TranzelAudioProcessor& owner)
    { return TranzelAudioProcessorEditor (owner).getBounds(); };

    EXPECT_EQ (lastChosen(), 100) << "nobody has chosen a size in this test's home";

    showOnScreen();
    sizeMenu ("150 %");
    EXPECT_EQ (processor.GetEditorSize(), 150);
    // Choosing a size updates the instance at once, but the shared last-chosen value only at the
    // next tick.
    editor->timerCallback();
    EXPECT_EQ (lastChosen(), 150);

    // A new instance opens at the size chosen last; an instance with a size of its own keeps it.
    TranzelAudioProcessor fresh;
    // A new processor with no state of its own opens at the last chosen 150 percent: 555 by 405.
    EXPECT_EQ (windowOf (fresh), juce::Rectangle<int> (0, 0, 555, 405));
    EXPECT_EQ (fresh.GetEditorSize(), 150);

    TranzelAudioProcessor fromProject;
    juce::MemoryBlock documentAt100;
    // A default processor's state, saved at 100 percent, stands for a project. Restoring it gives
    // the instance a size of its own, which wins over the last chosen 150.
    TranzelAudioProcessor().getStateInformation (documentAt100);
    fromProject.setStateInformation (documentAt100.getData(), (int) documentAt100.getSize());
    EXPECT_EQ (windowOf (fromProject), juce::Rectangle<int> (0, 0, 370, 270));

    // A restore while the window is open resizes it at the next tick, and is no choice of the user's.
    TranzelAudioProcessor at200;
    at200.SetEditorSize (200);
    juce::MemoryBlock documentAt200;
    at200.getStateInformation (documentAt200);
    processor.setStateInformation (documentAt200.getData(), (int) documentAt200.getSize());
    editor->timerCallback();
    // The restored 200 percent doubles the design to 740 by 540, and it is not stored as a choice.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 740, 540));
    EXPECT_EQ (lastChosen(), 150);

    // A window that is not on the screen is only rendered: its size is nobody's choice.
    editor->removeFromDesktop();
    // Once off the desktop, the editor is only rendered. A size set on it reaches neither the
    // processor, which stays at 200, nor the stored last choice, even when the editor is
    // destroyed.
    editor->SetEditorSize (125);
    editor->timerCallback();
    EXPECT_EQ (processor.GetEditorSize(), 200);
    editor.reset();
    EXPECT_EQ (lastChosen(), 150);
}

TEST_F (EditorTest, TheCornerSizesTheWindowInTheDesignsProportions)
{
    showOnScreen();
    ASSERT_NE (editor->resizableCorner, nullptr);
    juce::Component& corner = *editor->resizableCorner;

    struct Case
    {
        juce::Point<float> drag;
        int size;
    };

    // Within the limits the height decides the size; the width follows the design's proportions.
    const Case cases[] = {
        { { 185.0f, 135.0f }, 150 },
        { { 10000.0f, 10000.0f }, 300 },
        { { -10000.0f, -10000.0f }, 75 },
        { { 0.0f, 27.0f }, 110 },
    };

    // A drag of 185 by 135 from 100 percent gives 555 by 405, which is 150 percent, and the huge
    // drags stop at the limits of 300 and 75 percent. A drag of 0 by 27 gives a height of 297, so
    // 110 percent, and the width follows to about 407 without any horizontal drag.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // Every drag starts from the design size, so each expected size is relative to 370 by 270.
        editor->SetEditorSize (100);
        const juce::Point<float> start { 9.0f, 9.0f };
        corner.mouseDown (GuiTestHelpers::mouseEvent (corner, start, start));
        corner.mouseDrag (GuiTestHelpers::mouseEvent (corner, start + c.drag, start));
        corner.mouseUp (GuiTestHelpers::mouseEvent (corner, start + c.drag, start));

        EXPECT_EQ (editor->GetEditorSize(), c.size);
        // Within a pixel, because the sizes are rounded.
        EXPECT_NEAR (editor->getWidth(), 370.0 * c.size / 100.0, 1.0);
        EXPECT_NEAR (editor->getHeight(), 270.0 * c.size / 100.0, 1.0);
        EXPECT_EQ (processor.GetEditorSize(), c.size);
    }

    editor->timerCallback();
    // The last case's 110 percent is the value this tick stores.
    EXPECT_EQ (LastEditorSize::Load (processor.getName()), 110);
}

TEST_F (EditorTest, AWindowAHostWidensKeepsItsSizeAndCombinesWithTheHostsScale)
{
    showTheDesignedState();

    // A host's minimum width of 392 pixels, given as JUCE's VST3 client gives a host's size (as it is) and
    // as its LV2 client does (through the editor's constraints): the design keeps its size and the title
    // bar spans the window.
    const std::pair<const char*, std::function<void (juce::Rectangle<int>)>> widenings[] = {
        { "as it is", [this] (juce::Rectangle<int> r)
          { editor->setBounds (r); } },
        { "constrained", [this] (juce::Rectangle<int> r)
          { editor->setBoundsConstrained (r); } },
    };

    for (const auto& [how, widen] : widenings)
        for (const int size : { 100, 75 })
        {
            SCOPED_TRACE (juce::String (how) + " at " + juce::String (size));
            editor->SetEditorSize (size);
            const auto scale = (float) size / 100.0f;
            const auto height = editor->getHeight();

            // A width of 392 is wider than the window at either size (370, or 278 at 75 percent),
            // and the height is kept.
            widen ({ 392, height });
            EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (392, height));
            EXPECT_EQ (editor->GetEditorSize(), size);
            // The controls stay where the design's scale puts them from the top left; at 75
            // percent, button 3 sits at 11.25, 165, so the extra width stays empty.
            EXPECT_EQ (editor->getLocalArea (&button (3), button (3).getLocalBounds().toFloat()),
                       juce::Rectangle<float> (15.0f, 220.0f, 140.0f, 35.0f) * scale);

            const auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            // x 389 lies past the design's width at both sizes, so the colours read there show
            // that the extra strip is painted.
            EXPECT_EQ (picture.getPixelAt (389, 2).getARGB(), 0xff000000u) << "title bar";
            EXPECT_EQ (picture.getPixelAt (389, juce::roundToInt (40.0f * scale)).getARGB(), 0xff102818u) << "background";
        }

    // 150 % in a host at 200 %.
    editor->SetEditorSize (150);
    juce::Component hostWindow;
    hostWindow.addAndMakeVisible (*editor);
    editor->setScaleFactor (2.0f);
    // The editor's 150 percent and the host's 200 percent multiply: 555 × 2 = 1110 and 405 × 2 =
    // 810. The editor's own size setting stays at 150.
    EXPECT_EQ (editor->getBoundsInParent(), juce::Rectangle<int> (0, 0, 1110, 810));
    EXPECT_EQ (editor->GetEditorSize(), 150);
    editor->setScaleFactor (1.0f);
    hostWindow.removeChildComponent (editor.get());
}

TEST_F (EditorTest, TheBackgroundOpensTheSizeMenuForTheMouseAndForScreenReaders)
{
    showOnScreen();
    const juce::Point<float> background { 300.0f, 240.0f };
    juce::Component& window = *editor;

    window.mouseDown (GuiTestHelpers::mouseEvent (*editor, background, background));
    // dismissAllActiveMenus closes any open menus and returns whether there were any, so each
    // check also leaves no menu open for the next step.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "a left click opens nothing";

    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    // A right-button press on the background, away from any control, opens the size menu.
    window.mouseDown (GuiTestHelpers::mouseEvent (*editor, background, background, rightButton));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    auto* handler = editor->getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    // The showMenu action opens the same menu for a screen reader.
    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::showMenu));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    // The grip is for the mouse only.
    EXPECT_EQ (editor->resizableCorner->getAccessibilityHandler(), nullptr);
}
