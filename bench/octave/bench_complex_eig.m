% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The complex general eigenproblem at order n, given as real and imaginary
## parts:
##   f02ajf  vs eig(A)
##   f02akf  vs [V, D] = eig(A)
## A routine that the module does not provide yet is skipped.
function bench_complex_eig (n, reps)
  a = randn (n) + 1i * randn (n);
  ar = real (a);  ai = imag (a);
  if (available ("f02ajf"))
    bench_ratio (sprintf ("f02ajf vs eig(A) complex  n=%d", n), ...
                 @() call_f02ajf (ar, ai, n), @() eig (a), reps);
  endif
  if (available ("f02akf"))
    bench_ratio (sprintf ("f02akf vs [V,D]=eig(A) c. n=%d", n), ...
                 @() call_f02akf (ar, ai, n), @() eig_vectors (a), reps);
  endif
endfunction

## Each routine is called with all its results, as a caller would.
function call_f02ajf (ar, ai, n)
  [er, ei, ifail] = orvenf ("f02ajf", ar, n, ai, n, n, 1);
endfunction

function call_f02akf (ar, ai, n)
  [er, ei, vr, vi, ifail] = orvenf ("f02akf", ar, n, ai, n, n, n, n, 1);
endfunction

function eig_vectors (a)
  [v, d] = eig (a);
endfunction
