// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleTextLine.h"

using namespace juce;

namespace
{
// Gives screen readers the line's title as its text value, and refuses edits.
class LineText final : public AccessibilityTextValueInterface
{
public:
    explicit LineText (const Component& lineToRead) noexcept
        : line (lineToRead)
    {
    }

    bool isReadOnly() const override { return true; }
    // Reads the title on every request, so a later setTitle on the line is what gets read.
    String getCurrentValueAsString() const override { return line.getTitle(); }
    void setValueAsString (const String&) override {}

private:
    // A reference, not a copy, so this must not outlive the component it reads.
    const Component& line;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LineText)
};
} // namespace

AccessibleTextLine::AccessibleTextLine (const String& text)
{
    setTitle (text);
    // Neither the line nor any child takes clicks, so they reach the parent that paints the text
    // beneath.
    setInterceptsMouseClicks (false, false);
}

AccessibleTextLine::~AccessibleTextLine() = default;

std::unique_ptr<AccessibilityHandler> AccessibleTextLine::createAccessibilityHandler()
{
    return std::make_unique<AccessibilityHandler> (*this, AccessibilityRole::staticText, AccessibilityActions {},
                                                   AccessibilityHandler::Interfaces { std::make_unique<LineText> (*this) });
}
