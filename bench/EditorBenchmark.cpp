#include "BenchmarkSuites.h"

// The editor's repaint and tick are measured once the editor is part of the plug-in.
void registerEditorBenchmarks()
{
}
