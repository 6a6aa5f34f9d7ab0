-- The parameter settings that the session test renders, each on a track of its own, with the values
-- normalised as the VST3's controls take them (0 to 1 for every one of them); the LV2's controls take
-- them in the parameters' own units (cases.units). A case with `located`
-- is rendered a second time by the same plug-in, from that frame to the end, right after its first
-- render: to the plug-in a jump of the play head while it plays.
local cases = {
	{ name = "off",                       toms = 0, fromms = 0, todelta = 0, fromdelt = 0, clamplev = 0.25, highpass = 0.75 },
	{ name = "to-mid-side",               toms = 1, fromms = 0, todelta = 0, fromdelt = 0, clamplev = 0.5,  highpass = 0.5 },
	{ name = "from-mid-side",             toms = 0, fromms = 1, todelta = 0, fromdelt = 0, clamplev = 0.5,  highpass = 0.5 },
	{ name = "to-sample-delta",           toms = 0, fromms = 0, todelta = 1, fromdelt = 0, clamplev = 0.5,  highpass = 0.5 },
	-- +30 dB, 3.2 Hz: the sums stay far inside their bound and the high-pass shapes the output.
	{ name = "from-sample-delta",         toms = 0, fromms = 0, todelta = 0, fromdelt = 1, clamplev = 1,    highpass = 0.25 },
	-- -10 dB: the sums ride on their bound of 0.316 for most of each period. Summing carried over from
	-- the first render would start the second one from that bound instead of from 0.
	{ name = "from-sample-delta-clamped", toms = 0, fromms = 0, todelta = 0, fromdelt = 1, clamplev = 0,    highpass = 0.25, located = 24000 },
	-- +10 dB, 10 Hz, summing what the mid/side stage gives.
	{ name = "mid-side-summed",           toms = 1, fromms = 0, todelta = 0, fromdelt = 1, clamplev = 0.5,  highpass = 0.5 },
}

-- The session's sample rate and the length of the test signal, in frames.
cases.rate = 48000
cases.length = 48000

-- The plug-in's parameters: their identifiers above and their labels in Ardour.
cases.parameters = {
	{ id = "toms", label = "To Mid-Side" },
	{ id = "fromms", label = "From Mid-Side" },
	{ id = "todelta", label = "To Sample Delta" },
	{ id = "fromdelt", label = "From Sample Delta" },
	{ id = "clamplev", label = "Soft-clamp Level" },
	{ id = "highpass", label = "DC Remover" },
}

-- x as the nearest 32-bit float, so that values are computed as the plug-in computes them.
function cases.f32 (x)
	return (string.unpack ("<f", string.pack ("<f", x)))
end

-- Soft-clamp Level, -10 to +30 dB, linear in the normalised value; DC Remover, 1 to 100 Hz, logarithmic.
function cases.level_of (value)
	return cases.f32 (-10 + cases.f32 (cases.f32 (value) * 40))
end

function cases.cut_off_of (value)
	return cases.f32 (math.exp (cases.f32 (cases.f32 (value) * cases.f32 (math.log (100)))))
end

-- A parameter's normalised value in its own units, as the LV2's control port holds it.
function cases.units (id, value)
	if id == "clamplev" then
		return cases.level_of (value)
	elseif id == "highpass" then
		return cases.cut_off_of (value)
	end
	return value
end

return cases
