#!/usr/bin/env bash
# Builds and runs the road-profile benchmarks; prints the median of 10 repetitions.
exec bash "$(dirname "${BASH_SOURCE[0]}")/../run.sh" road_bench "$@"
