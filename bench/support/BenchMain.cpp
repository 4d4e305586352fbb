// The main of every bench binary: the run's world ends here, in order, before the exit handlers run.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    bench::endWorld();
    benchmark::Shutdown();
    return 0;
}
