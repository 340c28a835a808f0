% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## End-to-end benchmark: each orvenf routine against the matching Octave
## built-in on the same matrices, at several sizes.  Prints one line per case.
function bench_e2e (sizes)
  if (nargin < 1)
    sizes = [10 100 300 1000];
  endif
  printf ("BLAS: %s (%s)\n", blas_name (), version ("-blas"));
  rand ("seed", 1); randn ("seed", 1);
  ## The call overhead alone: an unknown name against a trivial built-in.
  bench_ratio ("dispatch of an unknown name", @() try_call (), @() abs (1), 51);
  for n = sizes
    reps = max (5, min (51, round (2e7 / n^3)));
    bench_cases (n, reps);
  endfor
  ## The tridiagonal, band and sparse solvers, at the orders they are for.
  bench_sparse ();
endfunction

function try_call ()
  try
    orvenf ("f00aaf");
  catch
  end_try_catch
endfunction

function name = blas_name ()
  name = getenv ("ORVENF_BENCH_BLAS");
  if (isempty (name))
    name = "as installed";
  endif
endfunction
