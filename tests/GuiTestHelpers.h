// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#if JUCE_MAC
    #include <CoreFoundation/CoreFoundation.h>
#elif JUCE_MAJOR_VERSION >= 8
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#else
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

/** Mouse events, colour probes and the message loop for driving and checking components. */
namespace GuiTestHelpers
{
/** Runs the message loop until `done` answers true, for at most `timeoutMs`; answers what `done` last said. */
inline bool dispatchMessagesUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

#if JUCE_MAC
        CFRunLoopRunInMode (kCFRunLoopDefaultMode, 0.001, true);
#elif JUCE_MAJOR_VERSION >= 8
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
#else
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
#endif
    }

    return true;
}

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition,
                                    juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                    int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now,
                             numberOfClicks, position.getDistanceSquaredFrom (downPosition) > 0.0f);
}

/** A press and release in the middle of a button, as a user's click. The mouse callbacks are
        reached through Component, where they are public. */
inline void click (juce::Button& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    const auto event = mouseEvent (button, centre, centre);
    juce::Component& component = button;
    component.mouseDown (event);
    component.mouseUp (event);
}

/** The brightest pixel of an area, by the sum of its colour channels. */
inline juce::Colour brightestPixel (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour brightest (0xff000000);
    auto sum = [] (juce::Colour c)
    { return c.getRed() + c.getGreen() + c.getBlue(); };

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (sum (image.getPixelAt (x, y)) > sum (brightest))
                brightest = image.getPixelAt (x, y);

    return brightest;
}
} // namespace GuiTestHelpers
