# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The LV2 in jalv, on a dummy JACK server of the test's own. jalv sets a control port from its command line
# and saves the ports' values with the plug-in's state on its Ctrl+S. Sourced by gui_host_test.sh.

for program in jackd jack_lsp jalv.gtk3 stdbuf; do
    command -v "$program" >/dev/null || fail "$program is missing (scripts/install-deps.sh installs it)"
done

start_display 1000 800

# shellcheck source=../jack_server.sh
source "$here/../jack_server.sh"
start_jack_server "$work/jackd.log"
status=$?
[ -n "${jack_server_pid:-}" ] && pids+=("$jack_server_pid")
[ "$status" -eq 0 ] || { tail -n 5 "$work/jackd.log"; fail "no JACK server of the test's own started"; }

# The editor opens showing a value that jalv gives a port: Soft-clamp Level at +6 dB, normalised 0.4.
host_set=(-c clamplev=6)
host_shown=clamplev=0.4
dragged=clamplev=0.6

start=$SECONDS
# jalv runs in the test's folder, where its dialogs start.
(cd "$work" && exec stdbuf -oL jalv.gtk3 "${host_set[@]}" "$lv2_uri") >"$work/jalv.log" 2>&1 &
jalv_pid=$!
pids+=("$jalv_pid")

jalv_window() {
    xdotool search --onlyvisible --name "^$plugin_name\$" 2>/dev/null | head -n 1
}
editor_embedded() {
    local top
    top="$(jalv_window)" && [ -n "$top" ] && [ "$(deepest_child "$top")" != "$top" ]
}
wait_until "jalv's window" 30 editor_embedded || { tail -n 20 "$work/jalv.log"; fail "jalv did not show the editor"; }
top="$(jalv_window)"
editor="$(deepest_child "$top")"
say "jalv opened the editor ($((SECONDS - start)) s)"

check_size "$editor" "LV2 in jalv" 370
expect_shown "$editor" "jalv-opened" "LV2 in jalv: opened with jalv's $host_shown" "$host_shown"

focus_like_a_window_manager "$top" || fail "cannot give jalv's window the keyboard"

click_at "$editor" "${to_mid_side[@]}"
expect_shown "$editor" "jalv-to-mid-side" "LV2 in jalv: To Mid-Side clicked" toms=1 "$host_shown"

click_at "$editor" "${from_sample_delta[@]}"
drag_up "$editor" "${soft_clamp_level[@]}" "$drag_pixels"
expect_shown "$editor" "jalv-soft-clamp" "LV2 in jalv: Soft-clamp Level dragged" toms=1 fromdelt=1 "$dragged"

# jalv's Ctrl+S, pressed after the drag without focusing anything, opens its Save State dialog; the dialog
# then gets the keyboard as a window manager would give it, and saves the plug-in's state to a folder.
save_dialog() {
    xdotool search --onlyvisible --name "^Save State\$" 2>/dev/null | head -n 1
}
xdotool key ctrl+s
dialog_open() {
    [ -n "$(save_dialog)" ]
}
wait_until "jalv's Save State dialog" 10 dialog_open ||
    fail "LV2 in jalv: Ctrl+S after a click in the editor did not reach jalv (X focus on $(printf '0x%x' "$(xdotool getwindowfocus)"))"
say "LV2 in jalv: Ctrl+S after the drag opened jalv's Save State dialog"
# The dialog takes keys only once its file chooser is set up, which it does not show: the path is typed
# again (after selecting what was typed) until the dialog has saved.
state_saved() {
    [ -s "$work/saved/state.ttl" ]
}
deadline=$((SECONDS + 20))
until state_saved; do
    [ "$SECONDS" -lt "$deadline" ] || fail "jalv saved no state in $work/saved"
    dialog="$(save_dialog)"
    if [ -n "$dialog" ]; then
        focus_like_a_window_manager "$dialog" && xdotool key ctrl+a && xdotool type --delay 5 "$work/saved" && xdotool key Return
    fi
    wait_until "jalv to save the state" 1 state_saved 2>/dev/null
done
# The saved ports: blocks holding 'lv2:symbol "SYMBOL"' and 'pset:value VALUE', in the ports' units.
ports="$(awk '/lv2:symbol/ { match($0, /"[^"]*"/); symbol = substr($0, RSTART + 1, RLENGTH - 2) }
              /pset:value/ && symbol != "" { value = $2; sub(/[ ;.]*$/, "", value); printf "%s=%s ", symbol, value; symbol = "" }' \
    "$work/saved/state.ttl")"
read -ra port_values <<<"$ports"
values="$(python3 "$here/lv2_ports.py" normalise "${port_values[@]}")" || fail "cannot read the ports jalv saved"
case " $values " in
    *" toms=1 "*" fromdelt=1 $dragged "*) say "LV2 in jalv: jalv saved the ports $values" ;;
    *) fail "LV2 in jalv: jalv saved the ports $values, not toms=1 fromdelt=1 $dragged" ;;
esac

# The user's sizes: 125 % by the editor's corner and 150 % from the size menu, which jalv's window takes.
drag_corner "$editor" 93 68
check_exact_size "$editor" "LV2 in jalv dragged to 125 %" "$((463 * scale))x$((338 * scale))"
expect_shown "$editor" "jalv-125" "LV2 in jalv: at 125 % by the corner" toms=1 fromdelt=1 "$dragged"
choose_size "$editor" 150 "LV2 in jalv"
check_exact_size "$editor" "LV2 in jalv at 150 %" "$((555 * scale))x$((405 * scale))"
expect_shown "$editor" "jalv-150" "LV2 in jalv: at 150 %" toms=1 fromdelt=1 "$dragged"

say "jalv: the LV2 editor as rendered off screen, showed jalv's value, its clicks and drag reached jalv, Ctrl+S worked after them ($((SECONDS - start)) s)"
