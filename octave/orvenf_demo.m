% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## A short tour of orvenf: each result is checked against Octave's own.

## The routines of the tour that the module has.
present = {};
for name = {"f07adf", "f07aef", "f07fdf", "f07fef", "f02abf", "f02agf", "f04faf", "f01mcf", "f04mcf", ...
            "f04axf", "f04adf", "f02axf", "f02akf"}
  try
    orvenf (name{1});
  catch err
    if (isempty (strfind (err.message, "Routine not found.")))
      present{end + 1} = name{1};
    endif
  end_try_catch
endfor
available = @(name) any (strcmp (present, name));

disp ("orvenf demo");
disp ("  a wrong call ends with a precise error, and the session goes on:");
try
  [ev, ifail] = orvenf ("f02aaf", magic (3), 4, 3, 0);
catch err
  printf ("    error: %s\n", strtrim (err.message));
end_try_catch

a = magic (4) + eye (4);
b = (1:4)';
if (available ("f07adf") && available ("f07aef"))
  [f, ipiv, info] = orvenf ("f07adf", a, 4, 4, 4);
  [L, U, p] = lu (a, "vector");
  [x, info] = orvenf ("f07aef", f, 4, ipiv, b, 4, "N", 4, 1);
  printf ("  f07adf/f07aef: LU of magic(4)+eye(4), interchanges %s (lu's permutation %s),\n", ...
          mat2str (ipiv'), mat2str (p(:)'));
  printf ("                 |U - U_octave| = %.1g, |a*x - b| = %.1g\n", ...
          norm (triu (f) - U), norm (a * x - b));
endif
s = a' * a;
if (available ("f07fdf") && available ("f07fef"))
  [c, info] = orvenf ("f07fdf", s, 4, "U", 4);
  [x, info] = orvenf ("f07fef", c, 4, b, 4, "U", 4, 1);
  printf ("  f07fdf/f07fef: Cholesky, |triu(c) - chol| = %.1g, |s*x - b|/|b| = %.1g\n", ...
          norm (triu (c) - chol (s)), norm (s * x - b) / norm (b));
endif
if (available ("f02abf"))
  h = hilb (5);
  [ev, v, ifail] = orvenf ("f02abf", h, 5, 5, 5, 1);
  printf ("  f02abf: hilb(5), IFAIL = %d, |ev - eig| = %.1g, |h*v - v*diag(ev)| = %.1g\n", ...
          ifail, max (abs (ev - eig (h))), norm (h * v - v * diag (ev)));
endif
if (available ("f02agf"))
  g = gallery ("frank", 6);
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", g, 6, 6, 6, 6, 1);
  lambda = complex (er, ei);
  V = complex (vr, vi);
  printf ("  f02agf: frank(6), IFAIL = %d, eigenvalues %s\n", ifail, mat2str (lambda', 4));
  printf ("          |g*V - V*diag(lambda)| = %.1g\n", norm (g * V - V * diag (lambda)));
endif
if (available ("f04faf"))
  n = 1e5;
  e = -ones (n, 1);  d = 4 * ones (n, 1);
  T = spdiags ([e, d, e], -1:1, n, n);
  bt = T * ones (n, 1);
  [D, E, x, ifail] = orvenf ("f04faf", d, e, bt, 0, n, 1);
  printf ("  f04faf: tridiagonal of order 1e5, IFAIL = %d, |x - T\\b| = %.1g\n", ifail, norm (x - T \ bt, Inf));
endif
if (available ("f01mcf") && available ("f04mcf"))
  ## An "arrow": rows 1 to 3 hold only their diagonal, row 4 is full.
  env = [4; 5; 6; 1; 2; 3; 9];  nrow = [1; 1; 1; 4];
  A = diag ([4 5 6 9]);  A(4, 1:3) = [1 2 3];  A(1:3, 4) = [1; 2; 3];
  [al, dl, ifail] = orvenf ("f01mcf", env, nrow, 4, 7, 1);
  [x, ifail] = orvenf ("f04mcf", al, dl, nrow, b, 4, 4, 1, 4, 7, 1, 1);
  printf ("  f01mcf/f04mcf: envelope L*D*L', 7 of 16 elements stored, |A*x - b| = %.1g\n", norm (A * x - b));
endif
if (available ("f04axf"))
  S = gallery ("poisson", 30);
  bs = S * ones (rows (S), 1);
  [sa, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S);
  [x, resid] = orvenf ("f04axf", sa, icn, ikeep, bs, idisp, 1, licn, n);
  [y, resid] = orvenf ("f04axf", sa, icn, ikeep, bs, idisp, 2, licn, n);
  printf ("  f04axf: 2-D Laplacian of order %d with the LU from orvenf_sparse_lu,\n", n);
  printf ("          |x - S\\b| = %.1g, |y - S'\\b| = %.1g, RESID = %g\n", ...
          norm (x - S \ bs, Inf), norm (y - S' \ bs, Inf), resid);
endif
if (available ("f04adf"))
  z = [2+1i, 1, 0; 1i, 3, 1-1i; 0, 1, 4-2i];
  bz = z * [1; 1i; -1];
  [f, cz, ifail] = orvenf ("f04adf", z, 3, bz, 3, 3, 1, 3, 1);
  printf ("  f04adf: complex system of order 3, IFAIL = %d, |x - [1; i; -1]| = %.1g\n", ...
          ifail, norm (cz - [1; 1i; -1]));
endif
if (available ("f02axf"))
  hz = gallery ("lehmer", 5) + 1i * (triu (ones (5), 1) - tril (ones (5), -1));
  [ev, vr, vi, ifail] = orvenf ("f02axf", real (hz), 5, imag (hz), 5, 5, 5, 5, 1);
  vz = complex (vr, vi);
  printf ("  f02axf: Hermitian of order 5, IFAIL = %d, |ev - eig| = %.1g, |H*V - V*diag(ev)| = %.1g\n", ...
          ifail, max (abs (ev - eig (hz))), norm (hz * vz - vz * diag (ev)));
endif
if (available ("f02akf"))
  gz = gallery ("grcar", 6) * exp (0.3i);
  [er, ei, vr, vi, ifail] = orvenf ("f02akf", real (gz), 6, imag (gz), 6, 6, 6, 6, 1);
  lambda = complex (er, ei);
  vz = complex (vr, vi);
  printf ("  f02akf: grcar(6) times a phase, IFAIL = %d, |G*V - V*diag(lambda)| = %.1g\n", ...
          ifail, norm (gz * vz - vz * diag (lambda)));
endif
disp ("demo done");
