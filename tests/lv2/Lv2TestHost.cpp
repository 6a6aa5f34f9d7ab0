// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2TestHost.h"

namespace quorvel::lv2test
{

// Loads the specifications, the plug-in classes and then this one bundle, and looks the plug-in up
// by URI, leaving it null when the bundle does not describe it.
Lv2TestHost::Lv2TestHost (const std::string& bundleFolder, const std::string& pluginUri)
    : world (lilv_world_new())
{
    // Only the bundle under test, not whatever the user's LV2 folders hold.
    const std::string folder = bundleFolder.empty() || bundleFolder.back() != '/' ? bundleFolder + "/" : bundleFolder;
    // The slash added above makes the URI name the bundle's folder, so "build/q.lv2" becomes
    // "build/q.lv2/".
    LilvNode* bundle = lilv_new_file_uri (world, nullptr, folder.c_str());
    lilv_world_load_specifications (world);
    lilv_world_load_plugin_classes (world);
    lilv_world_load_bundle (world, bundle);
    lilv_node_free (bundle);

    LilvNode* uri = lilv_new_uri (world, pluginUri.c_str());
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    lilv_node_free (uri);
}

Lv2TestHost::~Lv2TestHost()
{
    // The plug-in pointer belongs to the world and is not freed separately.
    lilv_world_free (world);
}

int Lv2TestHost::portIndex (const char* symbol) const
{
    // Without a plug-in, every symbol gives -1.
    if (plugin == nullptr)
        return -1;

    LilvNode* node = lilv_new_string (world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol (plugin, node);
    lilv_node_free (node);
    // An unknown symbol also gives -1.
    return port == nullptr ? -1 : (int) lilv_port_get_index (plugin, port);
}

} // namespace quorvel::lv2test
