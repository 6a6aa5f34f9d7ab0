// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** One of the built plug-in binaries as a host finds it through JUCE's hosting: its format, its
    description and fresh instances of it. The built artefacts' paths come from the build; the variables
    QUORVEL_HOSTED_VST3_BUNDLE and QUORVEL_HOSTED_LV2_BUNDLE name other copies of them. */
class HostedPlugin final
{
public:
    /** The built VST3 bundle, loaded through juce::VST3PluginFormat. */
    static std::unique_ptr<HostedPlugin> loadVst3();
    /** The built LV2 bundle, found by its URI in the bundle's folder through juce::LV2PluginFormat. */
    static std::unique_ptr<HostedPlugin> loadLv2();

    static juce::File getVst3Bundle();
    static juce::File getLv2Bundle();
    static juce::String getLv2Uri();

    /** False when the format found no plug-in; getError() says why. */
    bool wasFound() const noexcept { return description != nullptr; }
    const juce::String& getError() const noexcept { return error; }
    const juce::PluginDescription& getDescription() const { return *description; }

    /** A new instance at the shared sample rate and block size, or nullptr with getError() set. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance();

private:
    explicit HostedPlugin (std::unique_ptr<juce::AudioPluginFormat> formatToUse);
    void find (const juce::String& fileOrIdentifier);

    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::PluginDescription> description;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostedPlugin)
};
