% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Checks the eigenvectors vr + i*vi of a for the eigenvalues lam: each
## residual ||A x - lambda x|| below 100 n eps ||A|| ||x||, each vector of
## unit norm with its component of largest modulus real and positive
## (among components of equal modulus the routine's rounding decides
## which).  Returns worst with its field resid raised to the largest scaled
## residual seen.
function worst = check_eigenvectors (a, lam, vr, vi, what, worst)
  n = rows (a);
  nrm = norm (a);
  v = vr + 1i * vi;
  for j = 1:n
    x = v(:, j);
    if (nrm > 0)
      r = norm (a * x - lam(j) * x) / (n * eps * nrm * norm (x));
      assert (r < 100, sprintf ("%s: eigenpair %d residual scaled %g", what, j, r));
      worst.resid = max (worst.resid, r);
    endif
    assert (abs (norm (x) - 1) <= 10 * n * eps, sprintf ("%s: vector %d not of unit norm", what, j));
    m = abs (x);
    top = find (m >= max (m) * (1 - 1e-12));
    assert (any (abs (vi(top, j)) <= 4 * eps & vr(top, j) > 0), ...
            sprintf ("%s: largest component of vector %d not real and positive", what, j));
  endfor
endfunction
