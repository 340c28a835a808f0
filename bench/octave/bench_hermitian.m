% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The complex Hermitian eigenproblem at order n, given as real and
## imaginary parts:
##   f02awf  vs eig(H)
##   f02axf  vs [V, D] = eig(H)
## A routine that the module does not provide yet is skipped.
function bench_hermitian (n, reps)
  r = randn (n) + 1i * randn (n);
  h = r + r';
  hr = real (h);  hi = imag (h);
  if (available ("f02awf"))
    bench_ratio (sprintf ("f02awf vs eig(H)          n=%d", n), ...
                 @() call_f02awf (hr, hi, n), @() eig (h), reps);
  endif
  if (available ("f02axf"))
    bench_ratio (sprintf ("f02axf vs [V,D]=eig(H)    n=%d", n), ...
                 @() call_f02axf (hr, hi, n), @() eig_vectors (h), reps);
  endif
endfunction

## Each routine is called with all its results, as a caller would.
function call_f02awf (hr, hi, n)
  [e, ifail] = orvenf ("f02awf", hr, n, hi, n, n, 1);
endfunction

function call_f02axf (hr, hi, n)
  [e, vr, vi, ifail] = orvenf ("f02axf", hr, n, hi, n, n, n, n, 1);
endfunction

function eig_vectors (h)
  [v, d] = eig (h);
endfunction
