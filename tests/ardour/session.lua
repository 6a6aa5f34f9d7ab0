-- Runs in ardour7-lua. "create" makes a session with one stereo track per format and case: the test
-- signal as a region, the plug-in as the track's first processor, its parameters set through Ardour's
-- controls; it renders every track through its plug-in and saves. "reopen" loads the saved session
-- and renders every track again. Each writes one line per render to its list: format, case, first
-- frame, input left, input right, output left, output right (tab-separated; the rest are file paths).
--
-- The tracks stay inactive, so that Ardour's engine never runs their plug-ins on its own: the first
-- frame that a plug-in processes is the first frame of its first render, and from one render to the
-- next it processes nothing else. Each render ends at the plug-in's output.
--
-- ardour7-lua session.lua create|reopen SESSION_DIR LIST VST3_NAME LV2_URI

local here = debug.getinfo (1, "S").source:match ("^@(.*/)") or "./"
local cases = dofile (here .. "cases.lua")

local mode, session_dir, list_path, vst3_name, lv2_uri = arg[1], arg[2], arg[3], arg[4], arg[5]
assert (mode == "create" or mode == "reopen", "usage: session.lua create|reopen SESSION_DIR LIST VST3_NAME LV2_URI")

-- Ardour names the session's own folders after the session's folder.
local session_name = session_dir:match ("([^/]+)/*$")
local rate = cases.rate
local length = cases.length
-- Ardour renders in blocks of this size. The engine runs at the same size, so that Ardour need not
-- prepare a VST3 afresh for each render (which would clear its memory by itself, whatever the
-- plug-in does at a jump of the play head).
local render_block = 8192
local signal_generator = "Tranzel Test Signal"
-- Ardour's automation type of an LV2 patch property: the one after PluginAutomation, unnamed in 7.3's Lua.
local property_automation = ARDOUR.AutomationType.PluginAutomation + 1

local formats = {
	{ name = "VST3", type = ARDOUR.PluginType.VST3, id = vst3_name },
	{ name = "LV2", type = ARDOUR.PluginType.LV2, id = lv2_uri },
}

local function say (...)
	print (...)
	io.stdout:flush ()
end

local function track_name (format, case)
	return format.name .. " " .. case.name
end

local function file_paths (region)
	local audio = region:to_audioregion ()
	assert (audio:n_channels () == 2, "a rendered region is not stereo")
	return audio:source (0):to_filesource ():path (), audio:source (1):to_filesource ():path ()
end

-- Renders a track from frame `first` to the signal's end, through its processors up to the plug-in's
-- output. To the plug-in a render is playback: Ardour reports its transport playing and its play head
-- running from `first`.
local function render (track, plugin, first, name)
	local region = track:bounce_range (first, length, ARDOUR.InterThreadInfo (), plugin, true, name)
	assert (not region:isnil (), "Ardour rendered nothing for " .. track:name ())
	return region
end

-- The plug-in's controls by their labels: Ardour's ordinary plug-in controls (the VST3's parameters,
-- the LV2's control ports), and any LV2 patch properties, which Ardour keys by their URIDs.
local function controls_of (insert)
	local plugin = insert:plugin (0)
	local automatable = insert:to_automatable ()
	local controls, ordinary = {}, {}
	for n = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (n) and plugin:parameter_is_input (n) then
			local control = automatable:automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, n), false)
			if not control:isnil () then
				local label = plugin:parameter_label (n)
				controls[label] = control
				ordinary[#ordinary + 1] = label
			end
		end
	end
	local properties = {}
	for urid = 1, 4096 do
		local control = automatable:automation_control (Evoral.Parameter (property_automation, 0, urid), false)
		if not control:isnil () then
			local label = control:desc ().label
			controls[label] = control
			properties[#properties + 1] = label
		end
	end
	return controls, ordinary, properties
end

local shown_controls = {}

local function checked_controls (format, insert)
	local controls, ordinary, properties = controls_of (insert)
	if not shown_controls[format.name] then
		shown_controls[format.name] = true
		say (string.format ("%s: Ardour's parameter list: %s; property controls: %s", format.name,
			table.concat (ordinary, ", "), #properties > 0 and table.concat (properties, ", ") or "none"))
	end
	for _, parameter in ipairs (cases.parameters) do
		assert (controls[parameter.label], format.name .. ": Ardour shows no control \"" .. parameter.label .. "\"")
	end
	return controls
end

-- A case's value as the format's control takes it: normalised for the VST3, in the parameter's own
-- units for the LV2's control ports.
local function control_value (format, id, value)
	if format.type == ARDOUR.PluginType.LV2 then
		return cases.units (id, value)
	end
	return value
end

local function find_plugin (format)
	for info in ARDOUR.LuaAPI.list_plugins ():iter () do
		if info.type == format.type and (info.unique_id == format.id or info.name == format.id) then
			return info
		end
	end
	error (format.name .. ": Ardour does not know the plug-in " .. format.id)
end

-- The test signal, made by a Lua generator in place of the track's input and placed at the start of
-- the track's playlist with its fades off, so that every sample reaches the plug-in unchanged.
local function place_signal (track)
	local generator = ARDOUR.LuaAPI.new_luaproc (Session, signal_generator)
	assert (not generator:isnil (), "Ardour does not know the Lua processor " .. signal_generator)
	-- Added to the inactive track, the generator runs first in the bounce and starts at sample 0.
	track:add_processor_by_index (generator, 0, nil, true)
	local region = track:bounce_range (0, length, ARDOUR.InterThreadInfo (), generator, true, track:name () .. " signal")
	assert (not region:isnil (), "Ardour rendered no test signal")
	track:remove_processor (generator, nil, true)

	local audio = region:to_audioregion ()
	audio:set_fade_in_active (false)
	audio:set_fade_out_active (false)

	local playlist = track:playlist ()
	Session:begin_reversible_command ("insert file")
	playlist:to_stateful ():clear_changes ()
	playlist:add_region (region, Temporal.timepos_t (0), 1, false, 0, 0, false)
	Session:add_stateful_diff_command (playlist:to_statefuldestructible ())
	Session:commit_reversible_command (nil)
	return region
end

-- A track's input trim, which runs before the plug-in, fades in from silence the first time it runs
-- (a 25 Hz low-pass towards its gain); a render that ends at the trim lets it arrive at its gain (0 dB)
-- before the plug-in's first render.
local function settle_trim (track)
	local region = track:bounce_range (0, length, ARDOUR.InterThreadInfo (), track:trim (), true, track:name () .. " trim")
	assert (not region:isnil (), "Ardour rendered nothing up to the trim of " .. track:name ())
end

-- The list's front () would refer into the list, which Lua may collect while the track is in use.
local function new_stereo_track (name)
	for track in Session:new_audio_track (2, 2, nil, 1, name, -1, ARDOUR.TrackMode.Normal, true, false):iter () do
		return track
	end
	error ("Ardour made no track " .. name)
end

local function write_line (list, t, first, rendered)
	local input_left, input_right = file_paths (t.signal)
	local output_left, output_right = file_paths (rendered)
	list:write (table.concat ({ t.format.name, t.case.name, first, input_left, input_right, output_left, output_right }, "\t"), "\n")
	say (string.format ("%s %s: rendered from frame %d", t.format.name, t.case.name, first))
end

-- Renders every track from the start; then, right after its own first render, a track whose case is
-- located from that frame.
local function render_all (tracks, list_path, suffix)
	local list = assert (io.open (list_path, "w"))
	for _, t in ipairs (tracks) do
		local name = t.track:name () .. " " .. suffix
		write_line (list, t, 0, render (t.track, t.plugin, 0, name))
		if t.case.located then
			write_line (list, t, t.case.located, render (t.track, t.plugin, t.case.located, name .. " located"))
		end
	end
	list:close ()
end

-- The engine at the render's block size, set before the session starts it.
local function prepare_engine ()
	assert (not AudioEngine:set_backend ("None (Dummy)", "Unit-Test", ""):isnil (), "Ardour has no dummy audio backend")
	assert (AudioEngine:set_buffer_size (render_block) == 0, "the dummy backend refused a block of " .. render_block)
end

local function check_block_size ()
	assert (Session:get_block_size () == render_block, string.format ("the engine runs blocks of %d frames, not %d",
		Session:get_block_size (), render_block))
end

local function create ()
	prepare_engine ()
	create_session (session_dir, session_name, rate)
	assert (Session, "Ardour made no session in " .. session_dir)
	check_block_size ()

	local tracks = {}
	for _, format in ipairs (formats) do
		local info = find_plugin (format)
		say (string.format ("%s: Ardour knows \"%s\" (%s), %d in / %d out", format.name, info.name, info.unique_id,
			info.n_inputs:n_audio (), info.n_outputs:n_audio ()))

		for _, case in ipairs (cases) do
			local track = new_stereo_track (track_name (format, case))
			track:set_active (false, nil)
			local signal = place_signal (track)
			settle_trim (track)

			local processor = ARDOUR.LuaAPI.new_plugin (Session, format.id, format.type, "")
			assert (not processor:isnil (), format.name .. ": Ardour could not instantiate the plug-in")
			assert (track:add_processor_by_index (processor, 0, nil, true) == 0, format.name .. ": the track refused the plug-in")
			local insert = processor:to_insert ()
			local inputs, outputs = insert:input_streams ():n_audio (), insert:output_streams ():n_audio ()
			local latency = processor:signal_latency ()
			assert (inputs == 2 and outputs == 2, string.format ("%s: the plug-in runs %d in / %d out on a stereo track", format.name, inputs, outputs))
			assert (latency == 0, string.format ("%s: the plug-in reports a latency of %d samples", format.name, latency))

			-- The values reach the plug-in with the first block of its first render.
			local controls = checked_controls (format, insert)
			for _, parameter in ipairs (cases.parameters) do
				controls[parameter.label]:set_value (control_value (format, parameter.id, case[parameter.id]), PBD.GroupControlDisposition.NoGroup)
			end
			tracks[#tracks + 1] = { format = format, case = case, track = track, plugin = processor, signal = signal }
		end
	end

	render_all (tracks, list_path, "created")
	tracks = nil
	Session:save_state ("", false, false, false, false, false)
end

local function reopen ()
	prepare_engine ()
	load_session (session_dir, session_name)
	assert (Session, "Ardour could not open the session in " .. session_dir)
	check_block_size ()

	local tracks = {}
	for _, format in ipairs (formats) do
		for _, case in ipairs (cases) do
			local route = Session:route_by_name (track_name (format, case))
			assert (not route:isnil (), "the reopened session has no track " .. track_name (format, case))
			local processor = route:nth_plugin (0)
			assert (not processor:isnil (), "the reopened track " .. route:name () .. " has no plug-in")

			local controls = checked_controls (format, processor:to_insert ())
			local shown = {}
			for _, parameter in ipairs (cases.parameters) do
				local value = controls[parameter.label]:get_value ()
				local saved = control_value (format, parameter.id, case[parameter.id])
				shown[#shown + 1] = string.format ("%s %g", parameter.id, value)
				-- Ardour stores its own controls of both: the VST3's parameters and the LV2's control ports.
				assert (math.abs (value - saved) <= 1e-6 * math.max (1, math.abs (saved)), string.format ("%s %s: Ardour restored %s as %g, saved %g",
					format.name, case.name, parameter.label, value, saved))
			end
			say (string.format ("%s %s: Ardour's controls after reopening: %s", format.name, case.name, table.concat (shown, ", ")))

			assert (not route:active (), "the reopened track " .. route:name () .. " is active")
			local track = route:to_track ()
			local signal
			for region in track:playlist ():region_list ():iter () do
				signal = region
			end
			assert (signal, "the reopened track " .. route:name () .. " has no signal")
			settle_trim (track)
			tracks[#tracks + 1] = { format = format, case = case, track = track, plugin = processor, signal = signal }
		end
	end

	render_all (tracks, list_path, "reopened")
	tracks = nil
end

if mode == "create" then
	create ()
else
	reopen ()
end

collectgarbage ()
collectgarbage ()
close_session ()
