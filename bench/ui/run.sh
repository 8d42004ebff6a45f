#!/usr/bin/env bash
# Builds and runs the quantity-tab benchmarks offscreen; prints the median of 10 repetitions.
QT_QPA_PLATFORM=offscreen exec bash "$(dirname "${BASH_SOURCE[0]}")/../run.sh" ui_bench "$@"
