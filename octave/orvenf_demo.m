## A short tour of orvenf: each result is checked against Octave's own.

## The routines of the tour that the module has.
present = {};
for name = {"f07adf", "f07aef", "f07fdf", "f07fef", "f02abf", "f02agf"}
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
disp ("demo done");
