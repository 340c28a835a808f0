% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## f02fjf on large sparse operators, where the cost belongs to the user's
## functions: for each case the time, the iterations, the callbacks made,
## the share of the time that the same calls of the same functions take
## from a plain Octave loop, and eigs on the same operator (a function
## handle) for reference.  Then the cost of one callback through the
## module against one plain call of the same function.
function bench_simiter ()
  global BENCH_SI_OP BENCH_SI_COUNT
  printf ("f02fjf on a 2-D Laplacian plus a diagonal with separated large entries\n");
  printf ("%7s %3s %3s %9s %6s %7s %7s %10s %9s\n", "order", "m", "k", "f02fjf s", "iters", "images", "dots", ...
          "in user %", "eigs s");
  randn ("seed", 2);
  for n = [1e4 1e5]
    g = round (sqrt (n));  N = g^2;
    T = gallery ("tridiag", g);
    S = kron (T, speye (g)) + kron (speye (g), T);
    d = zeros (N, 1);  d(round (linspace (1, N, 14))) = 100 * 0.85 .^ (0:13);
    S = S + spdiags (d, 0, N, N);
    BENCH_SI_OP = S;
    for m = [4 10]
      k = m + 4;
      BENCH_SI_COUNT = [0 0];
      tic;
      [mm, x, ev, its, ifail] = orvenf ("f02fjf", m, "bench_si_dot", "bench_si_image", "bench_si_monit", 0, ...
                                        zeros (N, k), N, 1, 1, 1e-8, 1000, N, k, 3*k + max (k^2, 2*N), 1);
      t = toc;
      c = BENCH_SI_COUNT;
      z = randn (N, 1);  w = randn (N, 1);
      tic;
      for i = 1:c(1)
        [f, y] = bench_si_image (0, N, z);
      endfor
      for i = 1:c(2)
        [v, f] = bench_si_dot (0, N, z, w);
      endfor
      tu = toc;
      opts.issym = true;  opts.tol = 1e-8;
      tic;
      e = eigs (@(v) S * v, N, m, "lm", opts);
      te = toc;
      if (ifail != 0 || mm != m || norm (sort (ev(1:m)) - sort (e)) > 1e-6 * max (abs (e)))
        printf ("  (check: ifail %d, m %d, difference from eigs %g)\n", ifail, mm, norm (sort (ev(1:m)) - sort (e)));
      endif
      printf ("%7d %3d %3d %9.3f %6d %7d %7d %9.0f%% %9.3f\n", N, m, k, t, its, c(1), c(2), 100 * tu / t, te);
    endfor
  endfor

  ## One callback: a small operator, so the module's own arithmetic is
  ## negligible beside the calls.
  n = 100;  d = 2 .^ -(0:n-1)';
  BENCH_SI_OP = spdiags (d, 0, n, n);
  BENCH_SI_COUNT = [0 0];
  tic;
  [~, ~, ~, ~, ~] = orvenf ("f02fjf", 2, "bench_si_dot", "bench_si_image", "bench_si_monit", 0, zeros (n, 4), n, 1, 1, 0, 2000, ...
          n, 4, 12 + 2*n, 1);
  t = toc;
  c = BENCH_SI_COUNT;
  z = randn (n, 1);  w = z;
  tic;
  for i = 1:c(1)
    [f, y] = bench_si_image (0, n, z);
  endfor
  for i = 1:c(2)
    [v, f] = bench_si_dot (0, n, z, w);
  endfor
  tu = toc;
  printf ("one callback through f02fjf %.1f us, the same call from an Octave loop %.1f us, ratio %.2f\n", ...
          1e6 * t / sum (c), 1e6 * tu / sum (c), t / tu);
endfunction
