% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Operator of the f02fjf benchmark, the sparse matrix BENCH_SI_OP (counts
## its calls).
function [flag, w] = bench_si_image (flag, n, z)
  global BENCH_SI_OP BENCH_SI_COUNT
  BENCH_SI_COUNT(1) += 1;
  w = BENCH_SI_OP * z;
endfunction
