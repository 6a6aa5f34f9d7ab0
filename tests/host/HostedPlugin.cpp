// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HostedPlugin.h"

#include "ReferenceSignal.h"

HostedPlugin::HostedPlugin (std::unique_ptr<juce::AudioPluginFormat> formatToUse)
    : format (std::move (formatToUse))
{
}

namespace
{
/** The bundle that the environment variable names, else the built one: the release's tests point the
    host at the copies that a package or an install script put in place. */
juce::File bundleFromEnvironment (const char* variable, const char* builtBundle)
{
    return juce::File (juce::SystemStats::getEnvironmentVariable (variable, builtBundle));
}
} // namespace

juce::File HostedPlugin::getVst3Bundle()
{
    return bundleFromEnvironment ("QUORVEL_HOSTED_VST3_BUNDLE", QUORVEL_VST3_BUNDLE);
}
juce::File HostedPlugin::getLv2Bundle()
{
    return bundleFromEnvironment ("QUORVEL_HOSTED_LV2_BUNDLE", QUORVEL_LV2_BUNDLE);
}
juce::String HostedPlugin::getLv2Uri()
{
    return QUORVEL_LV2_URI;
}

std::unique_ptr<HostedPlugin> HostedPlugin::loadVst3()
{
    std::unique_ptr<HostedPlugin> plugin (new HostedPlugin (std::make_unique<juce::VST3PluginFormat>()));
    plugin->find (getVst3Bundle().getFullPathName());
    return plugin;
}

std::unique_ptr<HostedPlugin> HostedPlugin::loadLv2()
{
    std::unique_ptr<HostedPlugin> plugin (new HostedPlugin (std::make_unique<juce::LV2PluginFormat>()));

    // The format reads its default folders as well; the tests run with a HOME of their own, so that
    // a copy installed in ~/.lv2 under the same URI cannot stand in for the built bundle.
    plugin->format->searchPathsForPlugins (juce::FileSearchPath (getLv2Bundle().getParentDirectory().getFullPathName()), false, false);
    plugin->find (getLv2Uri());
    return plugin;
}

void HostedPlugin::find (const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, fileOrIdentifier);

    if (found.size() != 1)
    {
        error = format->getName() + " found " + juce::String (found.size()) + " plug-ins in " + fileOrIdentifier;
        return;
    }

    description.reset (found.removeAndReturn (0));
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::createInstance()
{
    if (description == nullptr)
        return nullptr;

    return format->createInstanceFromDescription (*description, quorvel::host::sampleRate, quorvel::host::maximumBlockSize, error);
}
