// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2UiWindow.h"

namespace quorvel::lv2
{

Lv2UiWindow::Lv2UiWindow (std::unique_ptr<juce::AudioProcessorEditor> editorToHold, void* parent,
                          const LV2UI_Resize* hostResizeToUse, float scale)
    : editor (std::move (editorToHold))
    , hostResize (hostResizeToUse)
{
    // The keyboard stays with the host: nothing here asks for it, and a click does not bring the window to
    // the front, which would take the keyboard.
    setWantsKeyboardFocus (false);
    setOpaque (true);

    editor->setScaleFactor (scale);
    const auto area = editorArea();
    setSize (area.getWidth(), area.getHeight());
    addAndMakeVisible (*editor);

    addToDesktop (0, parent);
    setVisible (true);
    editor->addComponentListener (this);
    fitToEditor();
}

Lv2UiWindow::~Lv2UiWindow()
{
    editor->removeComponentListener (this);
    // The editor goes before the window that holds it, while its peer still exists.
    removeChildComponent (editor.get());
    editor.reset();
}

LV2UI_Widget Lv2UiWindow::getWidget() const
{
    return reinterpret_cast<LV2UI_Widget> (getWindowHandle());
}

void Lv2UiWindow::setSizeFromHost (int width, int height)
{
    const juce::ScopedValueSetter<bool> forHost (resizingForHost, true);
    setSize (width, height);
}

void Lv2UiWindow::setScale (float scale)
{
    editor->setScaleFactor (scale);
    fitToEditor();
}

void Lv2UiWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void Lv2UiWindow::resized()
{
    const juce::ScopedValueSetter<bool> forHost (resizingForHost, true);
    const auto area = editor->getLocalArea (this, getLocalBounds());
    editor->setBoundsConstrained ({ area.getWidth(), area.getHeight() });
}

void Lv2UiWindow::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized && ! resizingForHost)
        fitToEditor();
}

juce::Rectangle<int> Lv2UiWindow::editorArea() const
{
    return getLocalArea (editor.get(), editor->getLocalBounds());
}

void Lv2UiWindow::fitToEditor()
{
    const auto area = editorArea();

    if (hostResize != nullptr && hostResize->ui_resize != nullptr)
        hostResize->ui_resize (hostResize->handle, area.getWidth(), area.getHeight());

    setSize (area.getWidth(), area.getHeight());
    repaint();
}

} // namespace quorvel::lv2
