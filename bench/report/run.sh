#!/usr/bin/env bash
# Builds and runs the printing benchmarks on Qt's offscreen platform; prints the median of 10
# repetitions.
exec bash "$(dirname "${BASH_SOURCE[0]}")/../run.sh" report_bench "$@"
