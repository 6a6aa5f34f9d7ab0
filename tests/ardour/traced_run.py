# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by gdb in batch mode with the step's command as its program: runs it to its end and leaves gdb
# with its exit status. When a signal stops it first (a crash), prints the dying thread's backtrace after a
# line "backtrace:", marks the frames that lie in the plug-in (plugin_frames.py, beside this file), ends
# the program and leaves gdb with 128 + the signal's number, as a shell reports a death by that signal.
import os

import gdb

# Signals that programs use in their ordinary work: passed on without stopping.
for signal in ("SIGPIPE", "SIGUSR1", "SIGUSR2", "SIGHUP", "SIGALRM", "SIGCHLD", "SIGWINCH", "SIGPROF",
               "SIG32", "SIG33", "SIG34", "SIG35"):
    gdb.execute("handle %s nostop noprint pass" % signal, to_string=True)

for setting in ("pagination off", "confirm off", "print thread-events off", "print inferior-events off"):
    gdb.execute("set " + setting)

# Symbols come from the machine only (gdb before 10 has no such setting).
try:
    gdb.execute("set debuginfod enabled off")
except gdb.error:
    pass

gdb.execute("run")

if gdb.selected_inferior().pid == 0:
    exit_code = gdb.convenience_variable("_exitcode")
    exit_signal = gdb.convenience_variable("_exitsignal")
    status = int(exit_code) if exit_code is not None else 128 + int(exit_signal) if exit_signal is not None else 1
    gdb.execute("quit %d" % status)

signal_number = int(gdb.parse_and_eval("$_siginfo.si_signo"))
print("Program received signal %d." % signal_number)
print("backtrace:")
gdb.execute("bt")
gdb.execute("source " + os.path.join(os.path.dirname(os.path.abspath(__file__)), "plugin_frames.py"))
gdb.execute("kill")
gdb.execute("quit %d" % (128 + signal_number))
