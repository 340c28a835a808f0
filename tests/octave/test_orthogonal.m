% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## QR factorization and its use (f01qcf, f01qdf, f01qef) and the singular
## value decomposition (f02wef), compared with Octave's qr and svd on random
## and classic matrices; the refusals and the records of illegal arguments.
function test_orthogonal ()
  randn ("state", 12);  rand ("state", 12);
  check_qr ();
  check_svd ();
  check_refusals ();
  check_records ();
endfunction

## Random and classic test matrices, m >= n unless wide is true.
function [mats, names] = test_matrices (wide)
  shapes = [1 1; 5 1; 6 6; 20 7; 64 64; 130 90; 300 150];
  if (wide)
    shapes = [shapes; 1 5; 7 20; 90 130];
  endif
  mats = {};  names = {};
  for s = 1:rows (shapes)
    mats{end + 1} = randn (shapes(s, 1), shapes(s, 2));
    names{end + 1} = sprintf ("random %dx%d", shapes(s, :));
  endfor
  for mode = 1:5
    mats{end + 1} = gallery ("randsvd", [60 40], 1e10, mode);
    names{end + 1} = sprintf ("randsvd cond 1e10 mode %d", mode);
  endfor
  z = randn (40, 12);  z(:, [3 7]) = 0;
  classic = {gallery("randsvd", [50 50], 1e15, 2), hilb(12), gallery("kahan", 30), ...
             randn(70, 5) * randn(5, 30), z, 1e-300 * randn(30, 20), 1e300 * randn(30, 20), ...
             zeros(8, 5)};
  cnames = {"randsvd cond 1e15", "hilb(12)", "kahan(30)", "rank 5 of 30", "zero columns", ...
            "tiny", "huge", "zero matrix"};
  mats = [mats, classic];  names = [names, cnames];
  if (wide)
    mats = [mats, {gallery("randsvd", [30 70], 1e8, 3), randn(5, 40) .* (1:40)}];
    names = [names, {"wide randsvd", "wide graded"}];
  endif
endfunction

## f01qcf: A = Q (R; 0) with Q from f01qef (both WHERET), applied with f01qdf
## (both TRANS and WHERET); |R| as from qr.
function check_qr ()
  [mats, names] = test_matrices (false);
  worst = struct ("res", 0, "orth", 0, "apply", 0, "r", 0);
  for k = 1:numel (mats)
    a = mats{k};  [m, n] = size (a);  what = names{k};
    ## The matrix inside a taller array: the rows below M are left alone.
    lda = m + 2;
    ap = [a; NaN(2, n)];
    ap0 = ap;
    [f, zeta, ifail] = orvenf ("f01qcf", ap, lda, m, n, 0);
    assert (isequaln (ap, ap0), "f01qcf changed the caller's matrix");
    assert (ifail == 0 && isequal (size (f), [lda n]) && isequal (size (zeta), [n 1]));
    assert (all (isnan (f(m + 1:end, :)(:))), [what ": rows beyond M touched"]);
    r = triu (f(1:n, :));
    ## All M columns of Q: zeta in ZETA, then on the diagonal.
    [q, ifail] = orvenf ("f01qef", [f, zeros(lda, m - n)], lda, zeta, m, n, "S", m, 0);
    assert (ifail == 0);
    q = q(1:m, :);
    fi = f;  fi(sub2ind (size (fi), 1:n, 1:n)) = zeta;
    [qi, ifail] = orvenf ("f01qef", [fi, zeros(lda, m - n)], lda, zeros (1, 1), m, n, "i", m, 0);
    assert (ifail == 0 && isequal (qi(1:m, :), q), [what ": WHERET I differs"]);
    scale = max (norm (a, 1), realmin);
    worst.res = max (worst.res, norm (a - q * [r; zeros(m - n, n)], 1) / (m * eps * scale));
    worst.orth = max (worst.orth, norm (q' * q - eye (m), 1) / (m * eps));
    ## f01qdf: Q*B and Q'*B; "c" is "T"; "I" is "S".
    b = randn (m, 3);
    [qb, ifail] = orvenf ("f01qdf", f, lda, zeta, [b; zeros(1, 3)], m + 1, "N", "S", m, n, 3, 0);
    assert (ifail == 0);
    [qtb, ifail] = orvenf ("f01qdf", f, lda, zeta, b, m, "T", "s", m, n, 3, 0);
    [qcb, ifail] = orvenf ("f01qdf", f, lda, zeta, b, m, "c", "S", m, n, 3, 0);
    [qib, ifail] = orvenf ("f01qdf", fi, lda, 0, b, m, "t", "I", m, n, 3, 0);
    assert (isequal (qcb, qtb) && isequal (qib, qtb), [what ": TRANS C or WHERET I differs"]);
    worst.apply = max (worst.apply, norm (qb(1:m, :) - q * b, 1) / (m * eps * norm (b, 1)));
    worst.apply = max (worst.apply, norm (qtb - q' * b, 1) / (m * eps * norm (b, 1)));
    ## |R| as from qr: the same reflectors up to rounding, each row of R
    ## fixed up to its sign.
    [~, r0] = qr (a, 0);
    worst.r = max (worst.r, norm (abs (r) - abs (r0), 1) / (m * eps * scale * min (cond (a), 1e8)));
  endfor
  printf ("QR: residual %.3g, orthogonality %.3g, f01qdf %.3g, |R| %.3g (scaled)\n", ...
          worst.res, worst.orth, worst.apply, worst.r);
  assert (worst.res < 30 && worst.orth < 30 && worst.apply < 30 && worst.r < 30);

  ## N = 0: success, nothing changed, ZETA 1 by 1.
  [f, zeta, ifail] = orvenf ("f01qcf", [1 2; 3 4], 2, 2, 0, 0);
  assert (ifail == 0 && isequal (f, [1 2; 3 4]) && isequal (size (zeta), [1 1]));
  ## M = N: the last zeta is 0.
  [f, zeta, ifail] = orvenf ("f01qcf", magic (4), 4, 4, 4, 0);
  assert (zeta(4), 0);
  ## NCOLQ = 0 and NCOLB = 0 return at once.
  [q, ifail] = orvenf ("f01qef", f, 4, zeta, 0, 4, "S", 4, 0);
  assert (ifail == 0 && isequal (q, f));
  [b, ifail] = orvenf ("f01qdf", f, 4, zeta, ones (4, 1), 4, "N", "S", 4, 4, 0, 0);
  assert (ifail == 0 && isequal (b, ones (4, 1)));
endfunction

## The length of WORK f02wef uses: see help f02wef.
function lw = f02wef_lwork (m, n, ncolb, wantq, wantp)
  k = min (m, n);
  syf = @(lt, rt) max ([k, 1, (lt && rt) * (4 * k - 4), (lt || rt) * (2 * k - 2)]);
  wuf = k - 1 + syf (ncolb > 0 || wantq, wantp);
  if (m >= n)
    if (wantq && wantp)
      lw = max ([n + max(ncolb, n - 1), n^2 + wuf, n^2 + 2 * n]);
    elseif (wantq)
      m0 = max (n^2, ncolb);
      lw = max ([m0 + n + wuf, m0 + 3 * n, ncolb]);
    else
      lw = max ([n, n + ncolb, wuf]);
    endif
  elseif (wantp)
    lw = max ([m^2 + m, m^2 + wuf, m^2 + 2 * m]);
  else
    lw = max (m, wuf);
  endif
endfunction

## f02wef: every combination of WANTQ, WANTP and NCOLB, tall and wide.
function check_svd ()
  [mats, names] = test_matrices (true);
  worst = struct ("sv", 0, "res", 0, "orth", 0, "b", 0);
  for k = 1:numel (mats)
    a = mats{k};  [m, n] = size (a);  mn = min (m, n);  what = names{k};
    s0 = svd (a);  s1 = max (s0(1), realmin);
    b = randn (m, 2);
    for wantq = [false true]
      for wantp = [false true]
        for ncolb = [0 2]
          lw = f02wef_lwork (m, n, ncolb, wantq, wantp);
          ldq = m;  ldpt = n;
          args = {a, m, m, ldq, ldpt, zeros(lw, 1), wantp, wantq, b, ncolb, m, n, 0};
          [af, q, sv, pt, bf, ifail] = orvenf ("f02wef", args{:});
          c = sprintf ("%s, wantq %d wantp %d ncolb %d", what, wantq, wantp, ncolb);
          assert (ifail == 0, [c ": IFAIL"]);
          assert (isequal (size (sv), [mn 1]) && all (diff (sv) <= 0) && all (sv >= 0), [c ": SV"]);
          worst.sv = max (worst.sv, max (abs (sv - s0)) / (max (m, n) * eps * s1));
          ## The factors where the routine leaves them.
          u = [];  vt = [];
          if (m >= n)
            if (wantq)  u = af(:, 1:n);  endif
            if (wantq && wantp)  vt = pt;  elseif (wantp)  vt = af(1:n, 1:n);  endif
          else
            if (wantq)  u = q;  endif
            if (wantp)  vt = af(1:m, :);  endif
          endif
          if (! isempty (u))
            worst.orth = max (worst.orth, norm (u' * u - eye (mn), 1) / (m * eps));
            ## Each column of U carries its singular value: |u_i' A| = sv_i.
            ua = u' * a;
            rn = arrayfun (@(i) norm (ua(i, :)), (1:mn)');
            worst.res = max (worst.res, max (abs (rn - sv)) / (max (m, n) * eps * s1));
            if (ncolb > 0)
              worst.b = max (worst.b, norm (bf(1:mn, :) - u' * b, 1) / (m * eps * norm (b, 1)));
            endif
          endif
          if (! isempty (vt))
            worst.orth = max (worst.orth, norm (vt * vt' - eye (mn), 1) / (n * eps));
            av = a * vt';
            cn = arrayfun (@(i) norm (av(:, i)), (1:mn)');
            worst.res = max (worst.res, max (abs (cn - sv)) / (max (m, n) * eps * s1));
          endif
          if (! isempty (u) && ! isempty (vt))
            worst.res = max (worst.res, norm (a - u * diag (sv) * vt, 1) / (max (m, n) * eps * max (norm (a, 1), realmin)));
          endif
          if (ncolb == 0)
            assert (isequal (bf, b), [c ": B changed with NCOLB = 0"]);
          endif
        endfor
      endfor
    endfor
  endfor
  printf ("SVD: values %.3g, residual %.3g, orthogonality %.3g, Q'B %.3g (scaled)\n", ...
          worst.sv, worst.res, worst.orth, worst.b);
  assert (worst.sv < 30 && worst.res < 30 && worst.orth < 30 && worst.b < 30);

  ## M = N = 1: |a| and the sign in the left vector; M or N = 0: nothing.
  [af, q, sv, pt, bf, ifail] = orvenf ("f02wef", -3, 1, 1, 1, 1, zeros (4, 1), true, true, 2, 1, 1, 1, 0);
  assert (sv == 3 && af * pt == -1);
  [af, q, sv, pt, bf, ifail] = orvenf ("f02wef", 7, 1, 1, 1, 1, 0, true, true, 2, 1, 0, 1, 0);
  assert (ifail == 0 && af == 7 && bf == 2 && isempty (sv));
endfunction

## Arrays smaller than the routine would use, and values of the wrong kind,
## end the call before it runs; the caller's variables are never changed.
function check_refusals ()
  a = randn (6, 4);  [f, zeta, ifail] = orvenf ("f01qcf", a, 6, 6, 4, 0);
  dim = @(name) sprintf ("RHS argument (%s) has incorrect dimension", name);
  check_error (@() orvenf ("f01qcf", a, 6, 6, 5, 0), 3, dim ("a"));
  check_error (@() orvenf ("f01qcf", a, 5, 6, 4, 0), 3, dim ("a"));
  check_error (@() orvenf ("f01qdf", f, 6, zeta(1:3), ones (6, 2), 6, "N", "S", 6, 4, 2, 0), 2, dim ("zeta"));
  [b, ifail] = orvenf ("f01qdf", f, 6, 0, ones (6, 2), 6, "N", "I", 6, 4, 2, 0);
  assert (ifail == 0);  # zeta is not read with WHERET "I"
  check_error (@() orvenf ("f01qdf", f, 6, zeta, ones (6, 2), 6, "N", "S", 6, 4, 3, 0), 2, dim ("b"));
  check_error (@() orvenf ("f01qdf", f, 6, zeta, ones (6, 2), 6, "NO", "S", 6, 4, 2, 0), 2, dim ("trans"));
  check_error (@() orvenf ("f01qef", f, 6, zeta, 6, 4, "S", 6, 0), 2, dim ("a"));
  check_error (@() orvenf ("f01qef", [f f], 6, zeta(1:2), 6, 4, "S", 6, 0), 2, dim ("zeta"));
  check_error (@() orvenf ("f01qef", f, 6, zeta, 4, 4, 7, 6, 0), 2, "RHS argument (wheret) must be STRING");
  lw = f02wef_lwork (6, 4, 2, true, true);
  w = zeros (lw, 1);
  svd_call = @(a, work, wantp, wantq, ncolb, n) orvenf ("f02wef", a, 6, 6, 6, 4, work, wantp, wantq, ...
                                                        ones (6, 2), ncolb, 6, n, 0);
  out = check_error (@() svd_call (a, w(1:end - 1), true, true, 2, 4), 6, dim ("work"));
  assert (! isempty (regexp (out, sprintf ("Expected first dimension\\s*:\\s*%d", lw))));
  [~, ~, sv, ~, ~, ifail] = svd_call (a, w, true, true, 2, 4);
  assert (ifail == 0 && norm (sv - svd (a)) < 100 * eps * norm (a));
  check_error (@() svd_call (a, w, true, true, 3, 4), 6, dim ("b"));
  check_error (@() svd_call (a(:, 1:3), w, true, true, 2, 4), 6, dim ("a"));
  check_error (@() svd_call (a, w, 2, true, 2, 4), 6, "RHS argument (wantp) must be LOGICAL");
  check_error (@() svd_call (a, w, true, true, 2.5, 4), 6, "RHS argument (ncolb) must be INTEGER");
  ## An invalid argument is the routine's to report, whatever the arrays.
  [~, ~, ~, ~, ~, ifail] = orvenf ("f02wef", a, 6, 6, 6, 4, 0, true, true, ones (6, 1), -1, 6, 4, 1);
  assert (ifail == -1);
  x = a;  wx = w;
  [af, q, sv, pt, bf, ifail] = svd_call (x, wx, true, true, 2, 4);
  assert (isequal (x, a) && isequal (wx, w), "f02wef changed the caller's variables");
endfunction

## The records of illegal arguments, all reported in order with their count;
## IFAIL 1 quiet, -1 noisy and soft, 0 ends the call; the session goes on.
function check_records ()
  a = randn (4, 3);  [f, zeta, ifail] = orvenf ("f01qcf", a, 4, 4, 3, 0);
  cases = {
    @(m) orvenf ("f01qcf", a, 4, 5, -1, m), 3, "F01QCF", {{"N", -1}, {"LDA", 4}}, 46;
    @(m) orvenf ("f01qcf", a, 4, 2, 3, m), 3, "F01QCF", {{"M", 2}}, 46;
    @(m) orvenf ("f01qcf", a, 4, 4, -1, m), 3, "F01QCF", {{"N", -1}}, 46;
    @(m) orvenf ("f01qdf", f, 4, zeta, ones (4, 1), 4, "X", "Q", 4, 3, -1, m), 2, "F01QDF", ...
         {{"TRANS", "X"}, {"WHERET", "Q"}, {"NCOLB", -1}}, 46;
    @(m) orvenf ("f01qdf", f, 4, zeta, ones (3, 1), 3, "N", "S", 4, 3, 1, m), 2, "F01QDF", {{"LDB", 3}}, 46;
    @(m) orvenf ("f01qef", f, 4, zeta, 5, 3, "S", 4, m), 2, "F01QEF", {{"NCOLQ", 5}}, 46;
    @(m) orvenf ("f01qef", f, 4, zeta, 3, 5, "S", 4, m), 2, "F01QEF", {{"M", 4}}, 46;
    @(m) orvenf ("f02wef", a, 4, 1, 1, 1, zeros (40, 1), true, true, 1, 1, 4, 3, m), 6, "F02WEF", ...
         {{"LDB", 1}, {"LDPT", 1}}, 47;
    @(m) orvenf ("f02wef", a', 3, 1, 2, 1, zeros (40, 1), false, true, 1, -2, 3, 4, m), 6, "F02WEF", ...
         {{"NCOLB", -2}, {"LDQ", 2}}, 47;
  };
  check_invalid_records (cases);
  ## The session goes on.
  [f, zeta, ifail] = orvenf ("f01qcf", a, 4, 4, 3, 0);
  assert (ifail == 0);
endfunction
