% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Checks the computed eigenvalues e of a: their sum against the trace
## (within 100 n eps ||A||), and each eigenvalue of a with condition number
## at most cmax (condeig) against the nearest computed one, within lim
## units of cond * n eps ||A||.  Returns worst with its fields trace and eig
## raised to the largest scaled errors seen.
function worst = check_eigenvalues (e, a, what, cmax, lim, worst)
  n = rows (a);
  nrm = norm (a);
  tr = abs (sum (e) - trace (a)) / (n * eps * max (nrm, realmin));
  assert (tr < 100, sprintf ("%s: sum of eigenvalues off the trace by %g n eps ||A||", what, tr));
  worst.trace = max (worst.trace, tr);
  if (nrm == 0) return; endif
  [~, lam, c] = condeig (a);
  lam = diag (lam);
  for i = find (c(:)' <= cmax)
    d = min (abs (e - lam(i))) / (c(i) * n * eps * nrm);
    assert (d < lim, sprintf ("%s: eigenvalue %g%+gi (cond %g) off by %g", what, real (lam(i)), ...
                              imag (lam(i)), c(i), d));
    worst.eig = max (worst.eig, d);
  endfor
endfunction
