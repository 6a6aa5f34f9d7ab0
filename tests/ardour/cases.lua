-- The parameter settings that the session test renders, each on a track of its own, with the values
-- in Ardour's units for the plug-in's controls (0 to 1 for every one of them). Summing has no formula
-- to compare with; its output must stay within `bound`: the soft clamp holds the sums within
-- 10^(level / 20) and the high-pass at most doubles that (+30 dB: 63 in theory, 35 is ample in practice;
-- -10 dB: 2 x 0.316).
local cases = {
	{ name = "off",                      toms = 0, fromms = 0, todelta = 0, fromdelt = 0, clamplev = 0.25, highpass = 0.75 },
	{ name = "to-mid-side",              toms = 1, fromms = 0, todelta = 0, fromdelt = 0, clamplev = 0.5,  highpass = 0.5 },
	{ name = "from-mid-side",            toms = 0, fromms = 1, todelta = 0, fromdelt = 0, clamplev = 0.5,  highpass = 0.5 },
	{ name = "to-sample-delta",          toms = 0, fromms = 0, todelta = 1, fromdelt = 0, clamplev = 0.5,  highpass = 0.5 },
	{ name = "from-sample-delta",        toms = 0, fromms = 0, todelta = 0, fromdelt = 1, clamplev = 1,    highpass = 0.25, bound = 35 },
	{ name = "from-sample-delta-clamped", toms = 0, fromms = 0, todelta = 0, fromdelt = 1, clamplev = 0,   highpass = 0.25, bound = 0.64 },
}

-- The plug-in's parameters: their identifiers above and their labels in Ardour.
cases.parameters = {
	{ id = "toms", label = "To Mid-Side" },
	{ id = "fromms", label = "From Mid-Side" },
	{ id = "todelta", label = "To Sample Delta" },
	{ id = "fromdelt", label = "From Sample Delta" },
	{ id = "clamplev", label = "Soft-clamp Level" },
	{ id = "highpass", label = "DC Remover" },
}

return cases
