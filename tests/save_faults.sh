#!/usr/bin/env bash
echo "SKIP: being written"; exit 77
