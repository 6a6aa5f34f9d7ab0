-- SPDX-FileCopyrightText: 2026 Quorvel
--
-- SPDX-License-Identifier: GPL-3.0-or-later

-- Runs in ardour7-lua: makes a session with two stereo tracks, "VST3" and "LV2", each with the plug-in
-- in that format as its first processor, and saves it.
--
-- ardour7-lua make_session.lua SESSION_DIR VST3_NAME LV2_URI

local session_dir, vst3_name, lv2_uri = arg[1], arg[2], arg[3]
assert (session_dir and vst3_name and lv2_uri, "usage: make_session.lua SESSION_DIR VST3_NAME LV2_URI")

create_session (session_dir, session_dir:match ("([^/]+)/*$"), 48000)
assert (Session, "Ardour made no session in " .. session_dir)

for _, format in ipairs ({ { name = "VST3", type = ARDOUR.PluginType.VST3, id = vst3_name },
                           { name = "LV2", type = ARDOUR.PluginType.LV2, id = lv2_uri } }) do
	local track
	for t in Session:new_audio_track (2, 2, nil, 1, format.name, -1, ARDOUR.TrackMode.Normal, true, false):iter () do
		track = t
	end
	assert (track, "Ardour made no track " .. format.name)
	local processor = ARDOUR.LuaAPI.new_plugin (Session, format.id, format.type, "")
	assert (not processor:isnil (), format.name .. ": Ardour could not instantiate the plug-in")
	assert (track:add_processor_by_index (processor, 0, nil, true) == 0, format.name .. ": the track refused the plug-in")
	processor = nil
	track = nil
end

Session:save_state ("", false, false, false, false, false)
collectgarbage ()
collectgarbage ()
close_session ()
