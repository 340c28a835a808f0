% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Inner product of the f02fjf benchmark (counts its calls).
function [v, flag] = bench_si_dot (flag, n, z, w)
  global BENCH_SI_COUNT
  BENCH_SI_COUNT(2) += 1;
  v = z' * w;
endfunction
