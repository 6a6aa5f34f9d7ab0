// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SwitchButton.h"

using namespace juce;

namespace
{
/** The switch's state as text, read-only. */
class SwitchStateText final : public AccessibilityTextValueInterface
{
public:
    explicit SwitchStateText (const Button& buttonToRead) noexcept
        : button (buttonToRead)
    {
    }

    bool isReadOnly() const override { return true; }
    String getCurrentValueAsString() const override { return button.getToggleState() ? "On" : "Off"; }
    void setValueAsString (const String&) override {}

private:
    const Button& button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchStateText)
};
} // namespace

/** Pressing or toggling the button from a screen reader is a click, as the mouse gives: the owner decides
    what the switch becomes. (Setting the toggle state directly would show a state no switch has.) */
class SwitchButton::Accessibility final : public AccessibilityHandler
{
public:
    explicit Accessibility (SwitchButton& buttonToWrap)
        : AccessibilityHandler (buttonToWrap, AccessibilityRole::toggleButton,
                                AccessibilityActions()
                                    .addAction (AccessibilityActionType::press, [&buttonToWrap]
                                                { buttonToWrap.triggerClick(); })
                                    .addAction (AccessibilityActionType::toggle, [&buttonToWrap]
                                                { buttonToWrap.triggerClick(); }),
                                Interfaces { std::make_unique<SwitchStateText> (buttonToWrap) })
        , button (buttonToWrap)
    {
    }

    AccessibleState getCurrentState() const override
    {
        const auto state = AccessibilityHandler::getCurrentState().withCheckable();
        return button.getToggleState() ? state.withChecked() : state;
    }

    String getTitle() const override
    {
        const auto title = AccessibilityHandler::getTitle();
        return title.isNotEmpty() ? title : button.getButtonText();
    }

    String getHelp() const override { return button.getTooltip(); }

private:
    SwitchButton& button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Accessibility)
};

SwitchButton::SwitchButton()
{
    setToggleable (true);
}

SwitchButton::~SwitchButton() = default;

std::unique_ptr<AccessibilityHandler> SwitchButton::createAccessibilityHandler()
{
    return std::make_unique<Accessibility> (*this);
}
