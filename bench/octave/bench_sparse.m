% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The tridiagonal, variable-bandwidth and sparse solvers against Octave's
## own sparse paths on the same matrices, each case at the orders it is
## meant for (not the dense sizes of bench_cases):
##   f04faf           vs S\b, S sparse tridiagonal positive definite
##   f01mcf + f04mcf  vs chol and the two triangular solves, S banded
##   f04axf           vs Q*(U\(L\(P*b))) with the same LU factors of lu(S)
## A routine that the module does not provide yet is skipped.
function bench_sparse ()
  if (available ("f04faf"))
    for n = [1e3 1e5 1e6]
      e = -rand (n, 1);  e(1) = 0;
      d = 2.5 + rand (n, 1);
      S = spdiags ([[e(2:end); 0], d, e], -1:1, n, n);
      b = randn (n, 1);
      bench_ratio (sprintf ("f04faf vs S\\b (tridiagonal) n=%d", n), ...
                   @() call_f04faf (d, e, b, n), @() S \ b, 11);
    endfor
  endif
  if (available ("f01mcf") && available ("f04mcf"))
    for w = [5 50]
      for n = [1e4 1e5]
        [S, a, nrow] = band_matrix (n, w);
        b = randn (n, 1);
        bench_ratio (sprintf ("f01mcf+f04mcf vs chol, R\\(R'\\b) w=%d n=%d", w, n), ...
                     @() envelope_solve (a, nrow, b, n), @() chol_solve (S, b), ...
                     envelope_reps (n * w));
      endfor
    endfor
  endif
  if (available ("f04axf"))
    for m = [100 316]                        # 2-D Laplacians of order 1e4 and 1e5
      S = gallery ("poisson", m);
      n = rows (S);
      b = randn (n, 1);
      [L, U, P, Q] = lu (S);
      [a, icn, ikeep, idisp, licn] = orvenf_sparse_lu (S);
      bench_ratio (sprintf ("f04axf vs Q*(U\\(L\\(P*b))) n=%d", n), ...
                   @() call_f04axf (a, icn, ikeep, b, idisp, licn, n), ...
                   @() Q * (U \ (L \ (P * b))), 11);
    endfor
  endif
endfunction

## Fewer repeats where the built-in takes seconds (chol of the widest band
## at the largest order).
function r = envelope_reps (nw)
  r = 7 - 4 * (nw >= 5e6);
endfunction

## A diagonally dominant symmetric band matrix of half-bandwidth w, and its
## lower envelope by rows: row i from column max(1, i-w) to i.
function [S, a, nrow] = band_matrix (n, w)
  off = -rand (n, w);
  S = spdiags (off, -w:-1, n, n);
  S = S + S';
  S = S + spdiags (full (sum (abs (S), 2)) + 1, 0, n, n);
  Z = zeros (w + 1, n);                      # Z(k, i) = S(i, i - w - 1 + k)
  for k = 1:w + 1
    j = (1:n) - w - 1 + k;
    ok = j >= 1;
    Z(k, ok) = full (S(sub2ind ([n n], find (ok), j(ok))));
  endfor
  mask = ((1:w + 1)' - w - 1 + (1:n)) >= 1;
  a = Z(mask);
  nrow = min ((1:n)', w + 1);
endfunction

## Each routine is called with all its results, as a caller would.
function call_f04faf (d, e, b, n)
  [D, E, B, ifail] = orvenf ("f04faf", d, e, b, 0, n, 1);
endfunction

function envelope_solve (a, nrow, b, n)
  lal = numel (a);
  [al, d, ifail] = orvenf ("f01mcf", a, nrow, n, lal, 1);
  [x, ifail] = orvenf ("f04mcf", al, d, nrow, b, n, n, 1, n, lal, 1, 1);
endfunction

function chol_solve (S, b)
  R = chol (S);
  x = R \ (R' \ b);
endfunction

function call_f04axf (a, icn, ikeep, b, idisp, licn, n)
  [x, resid] = orvenf ("f04axf", a, icn, ikeep, b, idisp, 1, licn, n);
endfunction
