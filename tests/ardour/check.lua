-- Checks, sample by sample, what the session test rendered: every case against its formula, the LV2
-- against the VST3, and the reopened session against the one that was saved. Pure Lua; it runs in
-- ardour7-lua only because that is the Lua interpreter at hand. Exits 1 at the first wrong sample.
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
			local samples = {}
			for offset = body, body + size - 4, 4 do
				samples[#samples + 1] = string.unpack ("<f", data, offset)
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
		local format, case, input_left, input_right, output_left, output_right = line:match ("^([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$")
		if not format then
			fail (path .. ": unreadable line " .. line)
		end
		renders[format .. " " .. case] = {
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

-- Expected output of each case from the input frame n (1-based) of channels l and r; nil where only
-- the properties of the output are checked.
local to_delta_gain = f32 (3.1623)
local expected = {
	["off"] = function (l, r, n)
		return l[n], r[n]
	end,
	["to-mid-side"] = function (l, r, n)
		return f32 (l[n] + r[n]), f32 (r[n] - l[n])
	end,
	["from-mid-side"] = function (l, r, n)
		return f32 (r[n] - l[n]), f32 (r[n] + l[n])
	end,
	["to-sample-delta"] = function (l, r, n)
		local previous_left, previous_right = l[n - 1] or 0, r[n - 1] or 0
		return f32 (f32 (l[n] - previous_left) * to_delta_gain), f32 (f32 (r[n] - previous_right) * to_delta_gain)
	end,
}

-- Summing is checked for what it must give: finite samples within the case's bound, and sound.
local least_peak = 0.01

local function check_case (label, case, render)
	local l, r = render.input[1], render.input[2]
	local length = #l
	if length == 0 or #r ~= length or #render.output[1] ~= length or #render.output[2] ~= length then
		fail (string.format ("%s: %d input and %d/%d output samples", label, length, #render.output[1], #render.output[2]))
	end
	local formula = expected[case.name]
	local peak = 0
	for n = 1, length do
		local out_left, out_right = render.output[1][n], render.output[2][n]
		if formula then
			local want_left, want_right = formula (l, r, n)
			if out_left ~= want_left or out_right ~= want_right then
				fail (string.format ("%s: frame %d is (%s, %s), expected (%s, %s) from the input (%s, %s)", label, n - 1,
					sample_text (out_left), sample_text (out_right), sample_text (want_left), sample_text (want_right),
					sample_text (l[n]), sample_text (r[n])))
			end
		else
			for _, y in ipairs ({ out_left, out_right }) do
				if y ~= y or math.abs (y) > case.bound then
					fail (string.format ("%s: frame %d holds %s, outside [-%g, %g]", label, n - 1, sample_text (y), case.bound, case.bound))
				end
				peak = math.max (peak, math.abs (y))
			end
		end
	end
	if not formula and peak < least_peak then
		fail (string.format ("%s: silent (peak %s)", label, sample_text (peak)))
	end
	return formula and "exact" or string.format ("finite, peak %.3f", peak)
end

local function check_same (label, render, reference, reference_label)
	for c = 1, 2 do
		local a, b = render.output[c], reference.output[c]
		if #a ~= #b then
			fail (string.format ("%s: %d samples, %s %d", label, #a, reference_label, #b))
		end
		for n = 1, #a do
			if a[n] ~= b[n] then
				fail (string.format ("%s: channel %d frame %d is %s, %s gave %s", label, c, n - 1, sample_text (a[n]), reference_label, sample_text (b[n])))
			end
		end
	end
end

local created = read_list (created_path)
local reopened = read_list (reopened_path)

for _, case in ipairs (cases) do
	for _, format in ipairs ({ "VST3", "LV2" }) do
		local key = format .. " " .. case.name
		local first, second = created[key], reopened[key]
		if not first or not second then
			fail (key .. ": not rendered " .. (first and "after reopening" or "in the new session"))
		end
		local result = check_case (key, case, first)
		check_case (key .. " (reopened)", case, second)
		check_same (key .. " (reopened)", second, first, "the saved session")
		if format ~= "VST3" then
			check_same (key, first, created["VST3 " .. case.name], "the VST3")
		end
		print (string.format ("%-26s %d frames, %s, same after reopening%s", key, #first.output[1], result,
			format ~= "VST3" and ", same as the VST3" or ""))
	end
end
io.stdout:flush ()
