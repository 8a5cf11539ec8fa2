#!/bin/sh
# Small Hunspell dictionaries for the spell tests, written from UTF-8 text:
#   koi/ru_KOI.*   three Russian words in KOI8-R, to show that each dictionary is read in the
#                  encoding its .aff file names;
#   first/en_US.*  a one-word dictionary named like the distribution's English one, to show
#                  that an earlier folder hides a dictionary of the same name.
set -e
cd "$(dirname "$0")"
printf 'SET KOI8-R\nTRY оаеилнтсрвкмдпуяыьгзбчйхжшюцщэфъё\n' | iconv -f UTF-8 -t KOI8-R > koi/ru_KOI.aff
printf '3\nмолоко\nхлеб\nсыр\n' | iconv -f UTF-8 -t KOI8-R > koi/ru_KOI.dic
printf 'SET UTF-8\nTRY esiarntolcdugmphbyfvkwzESIARNTOLCDUGMPHBYFVKWZ\n' > first/en_US.aff
printf '1\nquillanex\n' > first/en_US.dic
