// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LastEditorSize.h"
#include "EditorSize.h"

#include <cstdlib>

using namespace juce;

namespace
{
constexpr const char* sizeKey = "editorsize";

PropertiesFile::Options optionsFor (const String& pluginName)
{
    PropertiesFile::Options options;
    options.applicationName = File::createLegalFileName (pluginName);
    options.folderName = options.applicationName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = PropertiesFile::storeAsXML;
    // Written as soon as a value is set: the file is opened for one use only.
    options.millisecondsBeforeSaving = 0;
    return options;
}

/** The named plug-in's settings file. It is written through a temporary file that then replaces it,
    so that two processes that store at once leave one whole file. */
std::unique_ptr<PropertiesFile> openSettings (const String& pluginName)
{
    return std::make_unique<PropertiesFile> (LastEditorSize::GetFile (pluginName), optionsFor (pluginName));
}
} // namespace

int LastEditorSize::Load (const String& pluginName)
{
    return EditorSize::FromText (openSettings (pluginName)->getValue (sizeKey));
}

void LastEditorSize::Store (const String& pluginName, int percent)
{
    GetFile (pluginName).getParentDirectory().createDirectory();
    openSettings (pluginName)->setValue (sizeKey, EditorSize::ToText (EditorSize::Nearest (percent)));
}

File LastEditorSize::GetFile (const String& pluginName)
{
#if JUCE_LINUX || JUCE_BSD
    const auto options = optionsFor (pluginName);
    const auto* configHome = std::getenv ("XDG_CONFIG_HOME");
    // Relative paths are ignored, as the XDG base directory rules ask.
    const auto base = configHome != nullptr && File::isAbsolutePath (configHome) ? File (configHome) : File ("~/.config");
    return base.getChildFile (options.folderName).getChildFile (options.applicationName + options.filenameSuffix);
#else
    return optionsFor (pluginName).getDefaultFile();
#endif
}
