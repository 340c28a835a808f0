% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## bench_complex_solve (n, reps)
## f04adf against mldivide for a complex A of order n, one right-hand side
## and n/10 of them.  Skipped while the module does not provide f04adf.
function bench_complex_solve (n, reps)
  if (! available ("f04adf"))
    return;
  endif
  a = randn (n) + 1i * randn (n);
  b = randn (n, 1) + 1i * randn (n, 1);
  m = max (1, round (n / 10));
  bm = randn (n, m) + 1i * randn (n, m);
  bench_ratio (sprintf ("f04adf vs A\\b (complex)   n=%d", n), ...
               @() call_f04adf (a, b, n, 1), @() a \ b, reps);
  bench_ratio (sprintf ("f04adf vs A\\B, n/10 rhs   n=%d", n), ...
               @() call_f04adf (a, bm, n, m), @() a \ bm, reps);
endfunction

function call_f04adf (a, b, n, m)
  [f, c, ifail] = orvenf ("f04adf", a, n, b, n, n, m, n, 1);
endfunction
