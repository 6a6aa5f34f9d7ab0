# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Ardour's GUI with the VST3's and the LV2's plug-in windows open side by side, at $scale x 100 %. Sourced
# by gui_host_test.sh.

for program in ardour ardour7-lua /usr/lib/ardour7/ardour-vst3-scanner ss; do
    command -v "$program" >/dev/null || fail "$program is missing (scripts/install-deps.sh installs it)"
done

# Ardour now and then hangs or dies while it starts (it renders nothing here, so far less often than in
# the session test): a start is tried again, a wrong value never.
start_timeout=120
retries=2

start_display 2500 1200

# First run: no wizard, the dummy backend started without asking, OSC on a port of this test's own so that
# the test can move a parameter as a control surface would, the window scale of this run, and no tooltips
# (one that pops up where the pointer passed can lie over an editor while it is captured).
mkdir -p "$XDG_CONFIG_HOME/ardour7"
touch "$XDG_CONFIG_HOME/ardour7/.a7"
write_ardour_config() {
    cat >"$XDG_CONFIG_HOME/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="osc-port" value="$osc_port"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="2 in, 2 out, Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="2" input-latency="0" output-latency="0" input-channels="0" output-channels="0" active="1" use-buffered-io="0" midi-option="" lm-input="" lm-output="" lru="1"/>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML
    cat >"$XDG_CONFIG_HOME/ardour7/ui_config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <UI>
    <Option name="font-scale" value="$((102400 * scale))"/>
    <Option name="use-tooltips" value="0"/>
  </UI>
</Ardour>
XML
}

# Ardour takes its scanner's cache for stale unless it is newer, in whole seconds, than the bundle.
newest_in_bundle="$(find "$vst3_bundle" -printf '%Ts\n' | sort -n | tail -n 1)"
bundle_aged() {
    [ "$(date +%s)" -gt "$newest_in_bundle" ]
}
wait_until "the bundle to age by a second" 5 bundle_aged
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 /usr/lib/ardour7/ardour-vst3-scanner -f -v "$vst3_bundle" >"$work/scan.log" 2>&1 ||
    fail "Ardour's VST3 scanner failed"

session="$work/session/tranzel"
for ((attempt = 0; ; attempt++)); do
    rm -rf "$work/session"
    timeout --kill-after=10 60 ardour7-lua "$here/make_session.lua" "$session" "$plugin_name" "$lv2_uri" >"$work/make_session.log" 2>&1
    status=$?
    [ "$status" -eq 0 ] && break
    [ "$status" -eq 124 ] || [ "$status" -eq 137 ] || [ "$status" -gt 128 ] || { cat "$work/make_session.log"; fail "making the session failed"; }
    [ "$attempt" -lt "$retries" ] || fail "making the session hung or crashed $((retries + 1)) times"
    echo "RETRY: making the session hung or crashed (status $status)"
done
session_file="$session/tranzel.ardour"

# The session reopens both plug-in windows (with the plug-in's own editor) side by side, far enough apart
# for editors at 150 %, and lets OSC in.
python3 "$here/ardour_session.py" open-windows "$session_file" "$plugin_name" "$((600 * scale))" || fail "cannot edit the session"
cp "$session_file" "$work/session.xml"

free_udp_port() {
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

find_window() {
    xdotool search --onlyvisible --name "^$1: $plugin_name " 2>/dev/null | head -n 1
}

both_windows_painted() {
    local format top
    for format in VST3 LV2; do
        top="$(find_window "$format")"
        [ -n "$top" ] || return 1
        [ "$(deepest_child "$top")" != "$top" ] || return 1
    done
}

ardour_pid=""
# Starts Ardour on the prepared session, or with "saved" on the session as Ardour last saved it.
start_ardour() {
    local attempt which="${1:-prepared}"
    [ "$which" = saved ] && cp "$session_file" "$work/saved-session.xml"
    for ((attempt = 0; ; attempt++)); do
        if [ "$which" = saved ]; then cp "$work/saved-session.xml" "$session_file"; else cp "$work/session.xml" "$session_file"; fi
        osc_port="$(free_udp_port)"
        write_ardour_config
        ardour --no-splash "$session" >"$work/ardour.log" 2>&1 &
        ardour_pid=$!
        pids+=("$ardour_pid")
        if wait_until "Ardour's plug-in windows" "$start_timeout" both_windows_painted &&
            wait_until "Ardour's OSC port" 10 osc_listening; then
            return 0
        fi
        kill -KILL "$ardour_pid" 2>/dev/null
        wait "$ardour_pid" 2>/dev/null
        [ "$attempt" -lt "$retries" ] || { tail -n 20 "$work/ardour.log"; fail "Ardour did not open the plug-in windows in $((retries + 1)) starts"; }
        echo "RETRY: Ardour did not open the plug-in windows within $start_timeout s"
    done
}

osc_listening() {
    ss -Hulnp "sport = :$osc_port" 2>/dev/null | grep -q "pid=$ardour_pid,"
}

# A control surface's move of a parameter: OSC's /strip/plugin/parameter STRIP PLUGIN PARAMETER VALUE.
osc_set_parameter() {
    python3 "$here/ardour_session.py" osc "$osc_port" /strip/plugin/parameter "$@"
}

# A host shortcut after a click in an editor, with no other window focused between: Ctrl+S must save.
saved_since() {
    [ "$(stat -c %y "$session_file")" != "$1" ]
}

save_with_shortcut() {
    local what="$1" before
    before="$(stat -c %y "$session_file")"
    xdotool key ctrl+s
    wait_until "Ardour to save" 20 saved_since "$before" ||
        fail "$what: Ctrl+S after a click in the editor did not reach Ardour (X focus on $(printf '0x%x' "$(xdotool getwindowfocus)"))"
}

# Parameter values as Ardour saved them in the session: the VST3's controls, the LV2's control ports.
saved_values() {
    python3 "$here/ardour_session.py" values "$session_file" "$1"
}

# Ardour's main window title begins with "*" while the session has changes that are not saved.
session_modified() {
    xdotool search --name '^\*tranzel' >/dev/null 2>&1
}

session_saved() {
    ! session_modified
}

expect_modified() {
    local format="$1" what="$2"
    wait_until "Ardour to mark the session modified" 10 session_modified ||
        fail "$format: $what: Ardour does not mark the session modified"
    say "$format: $what: Ardour marked the session modified"
}

expect_saved() {
    local format="$1" what="$2" expected="$3" values
    values="$(saved_values "$format")" || fail "$format: cannot read what Ardour saved"
    case " $values " in
        *" $expected "*) say "$format: $what: Ardour saved $expected" ;;
        *) fail "$format: $what: Ardour saved $values, not $expected" ;;
    esac
}

start=$SECONDS
start_ardour
say "Ardour opened both plug-in windows ($((SECONDS - start)) s)"

for format in VST3 LV2; do
    top="$(find_window "$format")"
    editor="$(deepest_child "$top")"
    check_size "$editor" "$format" "$((370 * scale)) $((392 * scale))"
    state=()
    expect_shown "$editor" "$format-opened" "$format: opened"

    focus_like_a_window_manager "$top" || fail "$format: cannot give Ardour's plug-in window the keyboard"

    click_at "$editor" "${to_mid_side[@]}"
    expect_shown "$editor" "$format-to-mid-side" "$format: To Mid-Side clicked" toms=1
    save_with_shortcut "$format"
    expect_saved "$format" "To Mid-Side clicked" toms=1
    wait_until "Ardour to show the session saved" 10 session_saved || fail "$format: Ardour shows the saved session modified"

    click_at "$editor" "${from_sample_delta[@]}"
    drag_up "$editor" "${soft_clamp_level[@]}" "$drag_pixels"
    expect_shown "$editor" "$format-soft-clamp" "$format: Soft-clamp Level dragged" toms=1 fromdelt=1 clamplev=0.7
    expect_modified "$format" "Soft-clamp Level dragged"
    save_with_shortcut "$format"
    expect_saved "$format" "Soft-clamp Level dragged" clamplev=0.7
done

if [ "$scale" -eq 1 ]; then
    xwd -silent -id "$(find_window VST3)" | convert xwd:- -alpha off "png:$output_dir/editor-in-ardour.png"
    say "The VST3's window in Ardour: $output_dir/editor-in-ardour.png"
fi

# A control surface moves each format's Soft-clamp Level to 0.9 of its range, parameter 5 of the first
# plug-in of strip 1 (the VST3, whose parameters Ardour sees normalised) and of strip 2 (the LV2, whose port
# is in dB: +26 dB), and the window must follow. How soon is measured, not required: the editor polls every
# 33 ms, but on a busy machine one capture of the window alone can take longer than that.
for move in "VST3 1 0.9" "LV2 2 26.0"; do
    read -r format strip value <<<"$move"
    editor="$(deepest_child "$(find_window "$format")")"
    size="$(window_size "$editor")"
    reference "$work/$format-host-move.reference.png" "${size%x*}" "${size#*x}" toms=1 fromdelt=1 clamplev=0.9
    sent_ms=$(date +%s%3N)
    osc_set_parameter "$strip" 1 5 "$value"
    expect_shown "$editor" "$format-host-move" "$format: Soft-clamp Level moved by the host" toms=1 fromdelt=1 clamplev=0.9
    say "$format: the capture that showed it began $((capture_began_ms - sent_ms)) ms after the host was told"
done

# The user's size: 150 % from the size menu. The host's window takes the new size, the picture is the
# editor's at that size, and both come back when Ardour reopens the session it saved.
declare -A shown_state=([VST3]="toms=1 fromdelt=1 clamplev=0.9" [LV2]="toms=1 fromdelt=1 clamplev=0.9")
large="$((555 * scale))x$((405 * scale))"
for format in VST3 LV2; do
    top="$(find_window "$format")"
    editor="$(deepest_child "$top")"
    # The corner, from the widened window at 100 % to 125 %: the design's proportions at the new height.
    drag_corner "$editor" 71 68
    check_exact_size "$editor" "$format dragged to 125 %" "$((463 * scale))x$((338 * scale))"
    # shellcheck disable=SC2086
    expect_shown "$editor" "$format-125" "$format: at 125 % by the corner" ${shown_state[$format]}
    choose_size "$editor" 150 "$format"
    check_exact_size "$editor" "$format at 150 %" "$large"
    # shellcheck disable=SC2086 # the state is a list of words
    expect_shown "$editor" "$format-150" "$format: at 150 %" ${shown_state[$format]}
done

focus_like_a_window_manager "$(find_window VST3)" || fail "cannot give Ardour's plug-in window the keyboard"
save_with_shortcut "the sized editors"
lv2_saved_size="$(python3 "$here/ardour_session.py" lv2-editor-size "$session")"
[ "$lv2_saved_size" = 150 ] || fail "the LV2's saved state holds the editor size '$lv2_saved_size', not 150"
say "LV2: Ardour saved the instance's state with the editor at 150 %"
kill "$ardour_pid"
timeout 30 tail --pid="$ardour_pid" -f /dev/null || kill -KILL "$ardour_pid" 2>/dev/null
# The size chosen last is the user's, for new instances; the reopened ones must take theirs from the session.
last_size_file="$XDG_CONFIG_HOME/$plugin_name/$plugin_name.settings"
grep -q 'name="editorsize" val="150"' "$last_size_file" 2>/dev/null || fail "the user's last size is not 150 % in $last_size_file"
rm "$last_size_file"
reopened=$SECONDS
start_ardour saved
say "Ardour reopened the saved session ($((SECONDS - reopened)) s)"
# Each instance keeps its size with the session: the VST3's with its state, the LV2's sent by its UI to the
# instance, whose state Ardour saved, and asked for by the reopened UI.
for format in VST3 LV2; do
    editor="$(deepest_child "$(find_window "$format")")"
    check_exact_size "$editor" "$format reopened" "$large"
    # shellcheck disable=SC2086
    expect_shown "$editor" "$format-reopened-150" "$format: reopened at 150 %" ${shown_state[$format]}
done

say "Ardour at $((100 * scale)) %: both editors as rendered off screen, clicks and drags reached Ardour, Ctrl+S worked after each click ($((SECONDS - start)) s)"
