% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The complex singular value decomposition (f02xef) against Octave's svd:
## complex random, rank-deficient, diagonal-with-phases and real matrices,
## tall and wide, every combination of WANTQ, WANTP and NCOLB; the work
## arrays the caller supplies, the refusals, the records of illegal
## arguments and of an iteration that does not converge.
function test_complex_svd ()
  randn ("state", 18);  rand ("state", 18);
  check_values_and_factors ();
  check_real_input ();
  check_refusals ();
  check_records ();
endfunction

## The lengths of RWORK and CWORK f02xef uses: see help f02xef.
function [lr, lc] = f02xef_lwork (m, n, ncolb, wantq, wantp)
  k = min (m, n);
  syf = @(lt, rt) max ([k, 1, (lt && rt) * (4 * k - 4), (lt || rt) * (2 * k - 2)]);
  lr = max (k, k - 1 + syf (ncolb > 0 || wantq, wantp));
  if (m >= n)
    if (wantq && wantp)
      lc = max ([n + max(ncolb, n - 1), n^2 + 2 * n]);
    elseif (wantq)
      lc = max (max (n^2, ncolb) + 3 * n, ncolb);
    else
      lc = n + ncolb;
    endif
  elseif (wantp)
    lc = m^2 + 2 * m;
  else
    lc = m;
  endif
endfunction

function [mats, names] = test_matrices ()
  cr = @(m, n) complex (randn (m, n), randn (m, n));
  mats = {};  names = {};
  for s = [1 1; 6 1; 1 5; 7 7; 20 9; 9 20; 64 64; 120 70; 70 120]'
    mats{end + 1} = cr (s(1), s(2));
    names{end + 1} = sprintf ("random %dx%d", s);
  endfor
  ph = exp (2i * pi * rand (8, 1));
  d = diag ([3; 1e-3; 0; 7; 7; 2e-8; 1; 0.5] .* ph);
  mats = [mats, {cr(40, 6) * cr(6, 30), cr(30, 6) * cr(6, 45), d, d(:, 1:5), d(1:5, :), ...
                 complex(randn(25, 18)), complex(randn(12, 33)), 1e-300 * cr(20, 15), 1e300 * cr(15, 20), ...
                 zeros(6, 4)}];
  names = [names, {"rank 6 of 30 tall", "rank 6 of 30 wide", "diagonal with phases", ...
                   "diagonal tall", "diagonal wide", "real tall", "real wide", "tiny", "huge", "zero"}];
endfunction

## Every combination of factors: the values against svd, A = Q S P^H,
## unitarity, Q^H B; the caller's variables unchanged.
function check_values_and_factors ()
  [mats, names] = test_matrices ();
  worst = struct ("sv", 0, "res", 0, "orth", 0, "b", 0);
  for k = 1:numel (mats)
    a = mats{k};  [m, n] = size (a);  mn = min (m, n);  what = names{k};
    s0 = svd (a);  s1 = max (s0(1), realmin);
    b = complex (randn (m, 2), randn (m, 2));
    for wantq = [false true]
      for wantp = [false true]
        for ncolb = [0 2]
          [lr, lc] = f02xef_lwork (m, n, ncolb, wantq, wantp);
          rw = zeros (lr, 1);  cw = zeros (lc, 1);
          ## The matrix inside a taller array; ldq, ldph as small as allowed.
          lda = m + 1;  ap = [a; NaN(1, n)];
          args = {ap, rw, wantp, wantq, lda, m, b, ncolb, m, n, cw, m, n, 0};
          args0 = args;
          [af, q, sv, ph, bf, ifail] = orvenf ("f02xef", args{:});
          c = sprintf ("%s, wantq %d wantp %d ncolb %d", what, wantq, wantp, ncolb);
          assert (isequaln (args, args0), [c ": the caller's variables changed"]);
          assert (ifail == 0, [c ": IFAIL"]);
          assert (isequal (size (sv), [mn 1]) && isreal (sv) && all (diff (sv) <= 0) && all (sv >= 0), [c ": SV"]);
          assert (isequal (size (af), [lda n]) && isequal (size (q), [m m]) && isequal (size (ph), [n n]));
          worst.sv = max (worst.sv, max (abs (sv - s0)) / (max (m, n) * eps * s1));
          u = [];  vh = [];
          if (m >= n)
            if (wantq)  u = af(1:m, 1:n);  endif
            if (wantq && wantp)  vh = ph;  elseif (wantp)  vh = af(1:n, 1:n);  endif
          else
            if (wantq)  u = q;  endif
            if (wantp)  vh = af(1:m, :);  endif
          endif
          if (! isempty (u))
            worst.orth = max (worst.orth, norm (u' * u - eye (mn), 1) / (m * eps));
            if (ncolb > 0)
              worst.b = max (worst.b, norm (bf(1:mn, :) - u' * b, 1) / (m * eps * norm (b, 1)));
            endif
          endif
          if (! isempty (vh))
            worst.orth = max (worst.orth, norm (vh * vh' - eye (mn), 1) / (n * eps));
          endif
          if (! isempty (u) && ! isempty (vh))
            worst.res = max (worst.res, norm (a - u * diag (sv) * vh, 1) / (max (m, n) * eps * max (norm (a, 1), realmin)));
          endif
          if (ncolb == 0)
            assert (isequal (bf, b), [c ": B changed with NCOLB = 0"]);
          endif
        endfor
      endfor
    endfor
  endfor
  printf ("complex SVD: values %.3g, residual %.3g, unitarity %.3g, Q^H B %.3g (scaled)\n", ...
          worst.sv, worst.res, worst.orth, worst.b);
  assert (worst.sv < 30 && worst.res < 30 && worst.orth < 30 && worst.b < 30);

  ## M or N = 0: nothing is done, whatever else is passed.
  [af, q, sv, ph, bf, ifail] = orvenf ("f02xef", 7i, 0, true, true, 1, 1, 2, -3, 1, 1, 0, 0, 1, 0);
  assert (ifail == 0 && af == 7i && bf == 2 && isempty (sv));
  ## 1 by 1: the modulus; the phase in the left vector.
  [af, q, sv, ph, bf, ifail] = orvenf ("f02xef", 3 - 4i, zeros (9, 1), true, true, 1, 1, 2, 1, 1, 1, zeros (9, 1), 1, 1, 0);
  assert (ifail == 0 && abs (sv - 5) < 4 * eps && abs (af * sv * ph - (3 - 4i)) < 8 * eps);
endfunction

## A real a is taken with zero imaginary parts: the results of complex(a),
## and the values of f02wef.
function check_real_input ()
  for s = [30 12; 12 30]'
    a = randn (s');  [m, n] = size (a);
    [lr, lc] = f02xef_lwork (m, n, 0, true, true);
    args = {a, zeros(lr, 1), true, true, m, 1, 0, 0, m, n, zeros(lc, 1), m, n, 0};
    r1 = cell (1, 6);  r2 = cell (1, 6);
    [r1{:}] = orvenf ("f02xef", args{:});
    args{1} = complex (a);
    [r2{:}] = orvenf ("f02xef", args{:});
    assert (isequal (r1, r2), "a real a differs from complex(a)");
    [~, ~, sw, ~, ~, ifail] = orvenf ("f02wef", a, m, 1, m, n, zeros (4 * (m + n)^2, 1), false, false, 0, 0, m, n, 0);
    assert (ifail == 0 && max (abs (r1{3} - sw)) < 30 * max (m, n) * eps * sw(1));
  endfor
endfunction

## Arrays smaller than the routine would use, and values of the wrong kind,
## end the call before it runs.
function check_refusals ()
  a = complex (randn (6, 4), randn (6, 4));
  [lr, lc] = f02xef_lwork (6, 4, 2, true, true);
  rw = zeros (lr, 1);  cw = zeros (lc, 1);
  dim = @(name) sprintf ("RHS argument (%s) has incorrect dimension", name);
  svd_call = @(a, rw, cw, wantp, ncolb, n) orvenf ("f02xef", a, rw, wantp, true, 6, 6, ones (6, 2), ncolb, ...
                                                   6, 4, cw, 6, n, 0);
  out = check_error (@() svd_call (a, rw(1:end - 1), cw, true, 2, 4), 6, dim ("rwork"));
  assert (! isempty (regexp (out, sprintf ("Expected first dimension\\s*:\\s*%d", lr))));
  out = check_error (@() svd_call (a, rw, cw(1:end - 1), true, 2, 4), 6, dim ("cwork"));
  assert (! isempty (regexp (out, sprintf ("Expected first dimension\\s*:\\s*%d", lc))));
  check_error (@() svd_call (a, rw, cw, true, 3, 4), 6, dim ("b"));
  check_error (@() svd_call (a(:, 1:3), rw, cw, true, 2, 4), 6, dim ("a"));
  check_error (@() svd_call (a, rw, cw, 2, 2, 4), 6, "RHS argument (wantp) must be LOGICAL");
  check_error (@() svd_call (a, rw, cw, true, 2.5, 4), 6, "RHS argument (ncolb) must be INTEGER");
  check_error (@() svd_call (a, rw, "x", true, 2, 4), 6, "RHS argument (cwork) must be COMPLEX");
  [~, ~, sv, ~, ~, ifail] = svd_call (a, rw, cw, true, 2, 4);
  assert (ifail == 0 && norm (sv - svd (a)) < 100 * eps * norm (a));
  ## An invalid argument is the routine's to report, whatever the arrays.
  [~, ~, ~, ~, ~, ifail] = orvenf ("f02xef", a, 0, true, true, 6, 6, ones (6, 1), -1, 6, 4, 0, 6, 4, 1);
  assert (ifail == -1);
endfunction

## The records of illegal arguments, all reported in order with their
## count; a NaN that keeps the iteration from converging: the count of
## values not found as IFAIL, with its two records, in every mode.
function check_records ()
  a = complex (randn (4, 3), randn (4, 3));
  cases = {
    @(m) orvenf ("f02xef", a, zeros (40, 1), true, true, 4, 1, 1, 1, 1, 1, zeros (40, 1), 4, 3, m), 6, ...
         "F02XEF", {{"LDB", 1}, {"LDPH", 1}}, 47;
    @(m) orvenf ("f02xef", a.', zeros (40, 1), false, true, 3, 1, 1, -2, 2, 1, zeros (40, 1), 3, 4, m), 6, ...
         "F02XEF", {{"NCOLB", -2}, {"LDQ", 2}}, 47;
    @(m) orvenf ("f02xef", a(1:3, :), zeros (40, 1), false, false, 3, 1, 1, 0, 1, 1, zeros (40, 1), 4, 3, m), 6, ...
         "F02XEF", {{"LDA", 3}}, 47;
  };
  check_invalid_records (cases);

  z = a;  z(2, 2) = NaN;
  call = @(mode) orvenf ("f02xef", z, zeros (40, 1), true, true, 4, 1, 1, 0, 4, 3, zeros (40, 1), 4, 3, mode);
  [out, msg, res] = check_call (@() call (1), 6);
  k = res{6};
  assert (isempty (msg) && isempty (strtrim (out)) && k >= 2 && k <= 3, "quiet convergence failure");
  records = {"    The QR algorithm has failed to converge.", ...
             sprintf("    %6d singular values have NOT been found.", k)};
  [out, msg, res] = check_call (@() call (-1), 6);
  assert (isempty (msg) && res{6} == k);
  summary = sprintf (" ** ABNORMAL EXIT from ORVEN Library routine F02XEF: IFAIL =%6d", k);
  assert (isequal (shown_lines (out), [records, {summary, " ** ORVEN soft failure - control returned"}]), out);
  out = check_hard (@() call (0), 6, "F02XEF", "IFAIL", k);
  assert (isequal (shown_lines (out)(1:2), records), out);
  ## The session goes on.
  [~, ~, sv, ~, ~, ifail] = orvenf ("f02xef", a, zeros (40, 1), false, false, 4, 1, 1, 0, 4, 3, zeros (40, 1), 4, 3, 0);
  assert (ifail == 0 && norm (sv - svd (a)) < 100 * eps * norm (a));
endfunction
