// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/LastEditorSize.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD
// Every test runs with a home and a configuration folder of its own (TestMain.cpp).
TEST (LastEditorSize, IsKeptInThePluginsFileInTheUsersConfigurationFolder)
{
    const juce::File configHome (std::getenv ("XDG_CONFIG_HOME"));
    const auto file = LastEditorSize::GetFile ("Quorvel Tranzel");
    EXPECT_EQ (file, configHome.getChildFile ("Quorvel Tranzel/Quorvel Tranzel.settings"));
    EXPECT_EQ (LastEditorSize::Load ("Quorvel Tranzel"), 100) << "no file yet";

    LastEditorSize::Store ("Quorvel Tranzel", 150);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (LastEditorSize::Load ("Quorvel Tranzel"), 150);
    EXPECT_EQ (LastEditorSize::Load ("Another Plug-in"), 100);

    LastEditorSize::Store ("Quorvel Tranzel", 1000);
    EXPECT_EQ (LastEditorSize::Load ("Quorvel Tranzel"), 300);

    // A file that is not a settings file, or a size that is no number, gives the standard size.
    for (const char* content : { "not a settings file", "<PROPERTIES><VALUE name=\"editorsize\" val=\"big\"/></PROPERTIES>" })
    {
        ASSERT_TRUE (file.replaceWithText (content));
        EXPECT_EQ (LastEditorSize::Load ("Quorvel Tranzel"), 100) << content;
    }

    // Without XDG_CONFIG_HOME the folder is ~/.config.
    const juce::String saved (std::getenv ("XDG_CONFIG_HOME"));
    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (LastEditorSize::GetFile ("Quorvel Tranzel"), juce::File ("~/.config/Quorvel Tranzel/Quorvel Tranzel.settings"));
    setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
}
#endif
