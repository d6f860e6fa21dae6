#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The strip that the packages are made with: debugging symbols and the compilers' notes
# (.comment, .note) left out, as Debian's own packages have it.
exec strip --remove-section=.comment --remove-section=.note "$@"
