#!/bin/sh
# The linker of the win64 build (cmake/Lumatra.cmake): GCC's driver hands it
# collect2's arguments, which are GNU ld's plus those of GCC's LTO plugin; LLVM's
# linker takes the first (it reads "-m i386pep" as a MinGW link) and has no use
# for the second, since nothing is compiled with -flto.
n=$#
while [ "$n" -gt 0 ]; do
  a=$1
  shift
  n=$((n - 1))
  case $a in
    -plugin) shift; n=$((n - 1)) ;;
    -plugin-opt=*) ;;
    *) set -- "$@" "$a" ;;
  esac
done
exec ld.lld "$@"
