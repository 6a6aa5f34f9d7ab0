-- SPDX-FileCopyrightText: 2026 Quorvel
--
-- SPDX-License-Identifier: GPL-3.0-or-later

-- Checks, sample by sample, what the session test rendered: every render against a model of the
-- plug-in's signal chain, the LV2 against the VST3, and the reopened session against the one that was
-- saved. Pure Lua; it runs in ardour7-lua only because that is the Lua interpreter at hand. Exits 1 at
-- the first wrong sample.
--
-- ardour7-lua check.lua CREATED_LIST REOPENED_LIST

local here = debug.getinfo (1, "S").source:match ("^@(.*/)") or "./"
local cases = dofile (here .. "cases.lua")

local created_path, reopened_path = arg[1], arg[2]

local function fail (message)
	print ("FAIL: " .. message)
	io.stdout:flush ()
	os.exit (1)
end

-- x as the nearest 32-bit float, so that the expected values are computed as the plug-in does.
local function f32 (x)
	return (string.unpack ("<f", string.pack ("<f", x)))
end

-- The samples of a mono WAV file of 32-bit floats, as Ardour writes its sources.
local function read_samples (path)
	local file = io.open (path, "rb") or fail ("cannot read " .. path)
	local data = file:read ("a")
	file:close ()
	if data:sub (1, 4) ~= "RIFF" or data:sub (9, 12) ~= "WAVE" then
		fail (path .. " is not a WAV file")
	end
	local format, channels, bits
	local position = 13
	while position + 8 <= #data + 1 do
		local id, size = data:sub (position, position + 3), string.unpack ("<I4", data, position + 4)
		local body = position + 8
		if id == "fmt " then
			format, channels = string.unpack ("<I2I2", data, body)
			bits = string.unpack ("<I2", data, body + 14)
			if format == 0xFFFE then
				format = string.unpack ("<I2", data, body + 24)
			end
		elseif id == "data" then
			if format ~= 3 or channels ~= 1 or bits ~= 32 then
				fail (string.format ("%s: expected mono 32-bit float samples, found format %s, %s channels, %s bits",
					path, tostring (format), tostring (channels), tostring (bits)))
			end
			-- Unpacked a thousand at a time: one call per sample would take most of the check's time.
			local samples, count, offset = {}, size // 4, body
			while #samples < count do
				local chunk = { string.unpack ("<" .. string.rep ("f", math.min (1000, count - #samples)), data, offset) }
				offset = table.remove (chunk)
				table.move (chunk, 1, #chunk, #samples + 1, samples)
			end
			return samples
		end
		position = body + size + size % 2
	end
	fail (path .. " has no samples")
end

local function read_list (path)
	local renders = {}
	local file = io.open (path, "r") or fail ("cannot read " .. path)
	for line in file:lines () do
		local format, case, first, input_left, input_right, output_left, output_right =
			line:match ("^([^\t]+)\t([^\t]+)\t(%d+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$")
		if not format then
			fail (path .. ": unreadable line " .. line)
		end
		renders[format .. " " .. case .. " " .. first] = {
			input = { read_samples (input_left), read_samples (input_right) },
			output = { read_samples (output_left), read_samples (output_right) },
		}
	end
	file:close ()
	return renders
end

local function sample_text (x)
	return string.format ("%.9g", x)
end

-- The plug-in's signal chain, written from its formulas: what it computes in single precision goes
-- through f32 step by step, so those outputs are exact; the running sums, the level ramp, the soft
-- clamp and the high-pass run in double precision, as in the plug-in.
local to_delta_gain = f32 (3.1623)
local from_delta_gain = f32 (0.31623)
local two_pi = f32 (6.283186)
local ramp_seconds = 0.01
-- The level at which a new plug-in's ramp starts, in dB.
local initial_level = 1

local level_of, cut_off_of = cases.level_of, cases.cut_off_of

-- The plug-in clamps its input before the chain: left to [-30, 20], right to [-20, 20].
local function clamped (x, floor)
	return math.min (20, math.max (floor, x))
end

-- A chain for one case, with its delta memory clear and its level ramp at `level` dB. chain (l, r)
-- takes one input frame and gives the output frame: exact floats, or with "From Sample Delta" the
-- high-pass's output before its rounding to float, and the clamp's gain.
local function new_chain (case, level)
	local on = function (value) return value >= 0.5 end
	local previous, sum, filter_input, filter_output = { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }
	local target = level_of (case.clamplev)
	local step = math.abs (target - level) / (ramp_seconds * cases.rate)
	-- First-order high-pass s / (s + 2 pi fc) through the bilinear transform, without pre-warping.
	local k = 2 * cases.rate
	local w = cut_off_of (case.highpass) * two_pi
	local n = 1 / (k + w)
	local b0, b1, a1 = k * n, -(k * n), (k - w) * n

	return function (l, r)
		local x1, x2 = clamped (l, -30), clamped (r, -20)
		if on (case.toms) then
			x1, x2 = f32 (x1 + x2), f32 (x2 - x1)
		elseif on (case.fromms) then
			x1, x2 = f32 (x2 - x1), f32 (x2 + x1)
		end
		if on (case.todelta) then
			local out1, out2 = f32 (f32 (x1 - previous[1]) * to_delta_gain), f32 (f32 (x2 - previous[2]) * to_delta_gain)
			previous[1], previous[2] = x1, x2
			return out1, out2
		end
		if not on (case.fromdelt) then
			return x1, x2
		end
		if level < target then
			level = math.min (level + step, target)
		elseif level > target then
			level = math.max (level - step, target)
		end
		local gain = 10 ^ (level / 20)
		sum[1] = math.min (1, math.max (-1, (sum[1] + f32 (x1 * from_delta_gain)) / gain)) * gain
		sum[2] = math.min (1, math.max (-1, (sum[2] + f32 (x2 * from_delta_gain)) / gain)) * gain
		local out1 = filter_input[1] * b1 + sum[1] * b0 + filter_output[1] * a1
		local out2 = filter_input[2] * b1 + sum[2] * b0 + filter_output[2] * a1
		filter_input[1], filter_output[1] = sum[1], out1
		filter_input[2], filter_output[2] = sum[2], out2
		return out1, out2, gain
	end
end

-- How far a summed output may lie from the model. The plug-in keeps the chain's state in double
-- precision, as the model does, and rounds each output to float once: half a float step (2^-24 of
-- the output). Differences in the last bits of the double state (a multiply-add that another compiler
-- fuses; the cut-off, which the plug-in maps in float with its own exp and log) move the output by
-- about a float step of the signal around it, which near a zero crossing is more than a step of the
-- output itself; that signal is bounded by the clamp's gain (the sums) and twice that (the high-pass's
-- output). So a sample may lie 2^-23 x (|output| + gain) from the model: a float step of each.
local summed_tolerance = 2 ^ -23

local function check_render (label, case, render, first, level)
	local l, r = render.input[1], render.input[2]
	local length = #l - first
	if length <= 0 or #r ~= #l or #render.output[1] ~= length or #render.output[2] ~= length then
		fail (string.format ("%s: %d input frames from frame %d, %d/%d output frames", label, #l, first, #render.output[1], #render.output[2]))
	end
	local chain = new_chain (case, level)
	local summed = case.fromdelt >= 0.5 and case.todelta < 0.5
	local worst = 0
	local function check_sample (c, n, out, want, gain)
		local ok
		if summed then
			local allowed = summed_tolerance * (math.abs (want) + gain)
			worst = math.max (worst, math.abs (out - want) / allowed)
			ok = math.abs (out - want) <= allowed
		else
			ok = out == want
		end
		if not ok then
			fail (string.format ("%s: channel %d frame %d is %s, the model gives %s%s from the input (%s, %s)", label, c, first + n - 1,
				sample_text (out), sample_text (want), summed and string.format (" +- %.3g", summed_tolerance * (math.abs (want) + gain)) or "",
				sample_text (l[first + n]), sample_text (r[first + n])))
		end
	end
	local out_left, out_right = render.output[1], render.output[2]
	for n = 1, length do
		local want_left, want_right, gain = chain (l[first + n], r[first + n])
		check_sample (1, n, out_left[n], want_left, gain)
		check_sample (2, n, out_right[n], want_right, gain)
	end
	return summed and string.format ("at most %.2f of the tolerance from the model", worst) or "exact"
end

-- The largest step from one sample to the next among the samples [from, to] of x.
local function largest_step (x, from, to)
	local largest = 0
	for n = math.max (2, from), math.min (#x, to) do
		largest = math.max (largest, math.abs (x[n] - x[n - 1]))
	end
	return largest
end

-- A render in which automation switches a mode without memory, or switches the host's bypass on: up to
-- the switch the output is the model's before it, from the fade's end on the model's after it (or the
-- input), and within 30 ms of the switch no step is larger than 1.1 times the largest in the 50 ms
-- before the switch or after those 30 ms. The first `settling` frames may fade in from elsewhere.
local fade_frames = 0.01 * cases.rate
local ms = cases.rate // 1000

local function check_automated_render (label, case, render, first, level, settling)
	if first ~= 0 then
		fail (label .. ": an automated case is rendered from its start only")
	end
	local after = {}
	for key, value in pairs (case) do
		after[key] = value
	end
	local bypassed = case.automated.id == "bypass"
	if not bypassed then
		after[case.automated.id] = case.automated.value
	end
	if case.todelta >= 0.5 or case.fromdelt >= 0.5 or after.todelta >= 0.5 or after.fromdelt >= 0.5 then
		fail (label .. ": an automated case switches between modes without memory only")
	end
	-- Bypassed, the output is the host's input.
	local model_before = new_chain (case, level)
	local model_after = bypassed and function (x1, x2) return x1, x2 end or new_chain (after, level)
	local l, r, out = render.input[1], render.input[2], render.output
	if #out[1] ~= #l or #out[2] ~= #l then
		fail (string.format ("%s: %d input frames, %d/%d output frames", label, #l, #out[1], #out[2]))
	end
	local switched
	for n = 1, #l do
		local before_left, before_right = model_before (l[n], r[n])
		local after_left, after_right = model_after (l[n], r[n])
		if not switched and n > settling and (out[1][n] ~= before_left or out[2][n] ~= before_right) then
			switched = n
		end
		if switched and n >= switched + fade_frames and (out[1][n] ~= after_left or out[2][n] ~= after_right) then
			fail (string.format ("%s: frame %d is (%s, %s) %d frames after the switch began, the model after it gives (%s, %s)", label, n - 1,
				sample_text (out[1][n]), sample_text (out[2][n]), n - switched, sample_text (after_left), sample_text (after_right)))
		end
	end
	if not switched or math.abs (switched - 1 - case.automated.frame) > 8192 then
		fail (string.format ("%s: the output does not switch near frame %d", label, case.automated.frame))
	end
	local steps = {}
	for c = 1, 2 do
		local around = largest_step (out[c], switched, switched + 30 * ms)
		local outside = math.max (largest_step (out[c], switched - 50 * ms, switched - 1), largest_step (out[c], switched + 30 * ms, switched + 80 * ms))
		if around > 1.1 * outside then
			fail (string.format ("%s: channel %d steps by %.4f within 30 ms of the switch at frame %d, the signal around it by %.4f at most",
				label, c, around, switched - 1, outside))
		end
		steps[c] = string.format ("%.4f (around %.4f)", around, outside)
	end
	return string.format ("switched at frame %d, largest steps %s and %s", switched - 1, steps[1], steps[2])
end

local function check_same (label, first, render, reference, reference_label)
	for c = 1, 2 do
		local a, b = render.output[c], reference.output[c]
		if #a ~= #b then
			fail (string.format ("%s: %d samples, %s %d", label, #a, reference_label, #b))
		end
		for n = 1, #a do
			if a[n] ~= b[n] then
				fail (string.format ("%s: channel %d frame %d is %s, %s gave %s", label, c, first + n - 1, sample_text (a[n]), reference_label, sample_text (b[n])))
			end
		end
	end
end

local created = read_list (created_path)
local reopened = read_list (reopened_path)

for _, case in ipairs (cases) do
	-- A plug-in's first render starts from a new plug-in's state, its level ramp at +1 dB. A located
	-- render must start with the delta memory clear, as the plug-in clears it when the play head jumps,
	-- and with the level that the ramp reached in the first render, which the clearing keeps.
	local arrived = level_of (case.clamplev)
	local renders = { { first = 0, level = initial_level } }
	if case.located then
		renders[2] = { first = case.located, level = arrived }
	end
	for _, format in ipairs ({ "VST3", "LV2" }) do
		for _, run in ipairs (renders) do
			local key = string.format ("%s %s from frame %d", format, case.name, run.first)
			local index = format .. " " .. case.name .. " " .. run.first
			local saved, restored = created[index], reopened[index]
			if not saved or not restored then
				fail (key .. ": not rendered " .. (saved and "after reopening" or "in the new session"))
			end
			-- Ardour runs an LV2 for one block of silence when it has restored it in a session that it opens,
			-- with the restored settings: the reopened LV2's ramp has arrived before its first render.
			local reopened_level = format == "LV2" and arrived or run.level
			-- That block runs the LV2 with its "Enabled" port as the session saved it, where bypass automation
			-- left it: bypassed. Its render then starts with the fade from the input to the effect.
			local starts_bypassed = format == "LV2" and case.automated and case.automated.id == "bypass"
			local check = case.automated and check_automated_render or check_render
			local result = check (key, case, saved, run.first, run.level, 0)
			check (key .. " (reopened)", case, restored, run.first, reopened_level, starts_bypassed and fade_frames or 0)
			local same_start = not starts_bypassed and (reopened_level == run.level or case.fromdelt < 0.5 or case.todelta >= 0.5)
			if same_start then
				check_same (key .. " (reopened)", run.first, restored, saved, "the saved session")
			end
			-- Ardour runs an LV2 up to an automation event of a control port (a switch, "Enabled") and on
			-- from there, where JUCE's VST3 client takes a parameter's change at the start of the block that
			-- holds it: automated renders differ between the formats, and each is checked on its own above.
			local same_as_vst3 = format ~= "VST3" and not case.automated
			if same_as_vst3 then
				check_same (key, run.first, saved, created["VST3 " .. case.name .. " " .. run.first], "the VST3")
			end
			print (string.format ("%-47s %d frames, %s, %s%s", key, #saved.output[1], result,
				same_start and "same after reopening" or starts_bypassed and "reopened bypassed" or "reopened with its ramp arrived",
				same_as_vst3 and ", same as the VST3" or ""))
		end
	end
end
io.stdout:flush ()
