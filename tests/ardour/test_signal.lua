-- SPDX-FileCopyrightText: 2026 Quorvel
--
-- SPDX-License-Identifier: GPL-3.0-or-later

ardour {
	["type"]    = "dsp",
	name        = "Tranzel Test Signal",
	category    = "Utility",
	license     = "MIT",
	author      = "Quorvel",
	description = [[The test signal: 0.3 sin 440 Hz on the left, 0.2 sin 660 Hz on the right, from sample 0.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

local rate = 48000
local position = 0

function dsp_init (sample_rate)
	rate = sample_rate
	position = 0
end

function dsp_run (ins, outs, n_samples)
	local left = outs[1]:array ()
	local right = outs[2]:array ()
	for i = 1, n_samples do
		local t = (position + i - 1) / rate
		left[i] = 0.3 * math.sin (2 * math.pi * 440 * t)
		right[i] = 0.2 * math.sin (2 * math.pi * 660 * t)
	end
	position = position + n_samples
end
