#!/usr/bin/env bash
# Builds and runs the price-base benchmarks; prints the median of 10 repetitions.
exec bash "$(dirname "${BASH_SOURCE[0]}")/../run.sh" pricebase_bench "$@"
