#!/usr/bin/env bash
# Runs one end-to-end scenario: run.sh KIND PROGRAM SCENARIO_FILE.
source "$(dirname "$0")/prelude.sh"
source "$SCENARIO"
