% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The argument checks that every gateway makes before its routine runs:
## counts, empty arguments, kinds, shapes, and the lines printed before
## each message.  One table row per routine, every argument position tried.
function test_gateway_checks ()
  a = magic (4);  s = gallery ("lehmer", 4);  r = chol (s);
  [f, ipiv, info] = orvenf ("f07adf", a, 4, 4, 4);
  b = ones (4, 2);
  ## name, results, valid arguments, parameter list, kinds (R real,
  ## I integer, S option letter)
  gw = {"f07adf", 3, {a, 4, 4, 4}, "a,lda,m,n", "RIII";
        "f07aef", 2, {f, 4, ipiv, b, 4, "N", 4, 2}, "a,lda,ipiv,b,ldb,trans,n,nrhs", "RIIRISII";
        "f07fdf", 2, {s, 4, "U", 4}, "a,lda,uplo,n", "RISI";
        "f07fef", 2, {r, 4, b, 4, "U", 4, 2}, "a,lda,b,ldb,uplo,n,nrhs", "RIRISII";
        "f02aaf", 2, {s, 4, 4, 0}, "a,ia,n,ifail", "RIII";
        "f02abf", 3, {s, 4, 4, 4, 0}, "a,ia,iv,n,ifail", "RIIII";
        "f02aff", 4, {a, 4, 4, 0}, "a,ia,n,ifail", "RIII";
        "f02agf", 6, {a, 4, 4, 4, 4, 0}, "a,ia,ivr,ivi,n,ifail", "RIIIII"};

  for g = 1:rows (gw)
    [name, nout, args, plist, kinds] = gw{g, :};
    names = strsplit (plist, ",");
    nargs = numel (args);
    prefix = sprintf ("??? Error using ==> %s.m\n\n", name);
    call = @(varargin) orvenf (name, varargin{:});

    ## The valid call works, and a name followed by a blank and more text
    ## reaches the same gateway.
    [out, msg, res] = check_call (@() call (args{:}), nout);
    assert (isempty (msg), sprintf ("%s: valid call failed: %s", name, msg));
    [~, msg, res2] = check_call (@() orvenf ([name " trailing text"], args{:}), nout);
    assert (isempty (msg) && isequal (res2, res), [name ": name with trailing text"]);

    ## Counts, arguments first; no prefix line for them.
    rhs = sprintf ("%s requires %d RHS arguments", name, nargs);
    lhs = sprintf ("%s requires %d LHS arguments", name, nout);
    out = check_error (@() call (args{1:end - 1}), nout, rhs);
    assert (isempty (out), [name ": output before a count message"]);
    check_error (@() call (args{:}, 1), nout, rhs);
    check_error (@() call (args{1:end - 1}), nout - 1, rhs);
    check_error (@() call (args{:}), nout - 1, lhs);
    check_error (@() call (args{:}), nout + 1, lhs);

    for k = 1:nargs
      arg = @(v) [args(1:k - 1), {v}, args(k + 1:end)];
      what = @(ending) sprintf ("RHS argument (%s) %s", names{k}, ending);
      ## An empty numeric argument is undefined, after the prefix line.
      bad = arg ([]);
      out = check_error (@() call (bad{:}), nout, what ("is undefined"));
      assert (strcmp (out, prefix), sprintf ("%s: output [%s]", name, out));
      switch (kinds(k))
        case "I"
          for v = {2.5, NaN, Inf, -Inf, 2^31, -2^31 - 1, 1 + 1i, "4", {4}, single(0.5)}
            bad = arg (v{1});
            out = check_error (@() call (bad{:}), nout, what ("must be INTEGER"));
            assert (strcmp (out, prefix), sprintf ("%s: output [%s]", name, out));
          endfor
        case "R"
          m = args{k};
          for v = {m + 1i, repmat("x", size (m)), num2cell(m)}
            bad = arg (v{1});
            check_error (@() call (bad{:}), nout, what ("must be REAL"));
          endfor
          bad = arg (sparse (m));
          check_error (@() call (bad{:}), nout, what ("must be a full REAL array, not sparse"));
          bad = arg ([m; m]);
          out = check_error (@() call (bad{:}), nout, what ("has incorrect dimension"));
          assert (strncmp (out, prefix, numel (prefix)));
        case "S"
          bad = arg (78);
          check_error (@() call (bad{:}), nout, what ("must be STRING"));
          bad = arg ("NN");
          check_error (@() call (bad{:}), nout, what ("has incorrect dimension"));
      endswitch
    endfor
  endfor

  ## The lines before a dimension message: first dimensions always, second
  ## ones only when either of them exceeds 1.
  out = check_error (@() orvenf ("f07adf", ones (3, 4), 5, 3, 4), 3, "RHS argument (a) has incorrect dimension");
  assert (dim_lines (out), [3 5 4 0]);
  out = check_error (@() orvenf ("f02aaf", ones (3, 4), 5, 4, 0), 2, "RHS argument (a) has incorrect dimension");
  assert (dim_lines (out), [3 5 4 4]);
  out = check_error (@() orvenf ("f02aaf", s, 4, 4, [0; 0]), 2, "RHS argument (ifail) has incorrect dimension");
  assert (dim_lines (out), [2 1]);
  out = check_error (@() orvenf ("f02aaf", s, [4 4], 4, 0), 2, "RHS argument (ia) has incorrect dimension");
  assert (dim_lines (out), [1 1 2 1]);

  ## Accepted forms: a row where a vector is expected, integral values of any
  ## numeric class, -0 and negative integers as integers, logical arrays.
  [x1, info] = orvenf ("f07aef", f, 4, ipiv', b, 4, "N", 4, 2);
  [x2, info] = orvenf ("f07aef", f, int8 (4), double (ipiv), b, uint16 (4), "N", single (4), 2);
  assert (isequal (x1, x2) && info == 0);
  [ev, ifail] = orvenf ("f02aaf", s, 4, 4, -0);
  assert (ifail, 0);
  [ev, ifail] = orvenf ("f02aaf", true (2), 2, 2, false);
  assert (abs (ev - [0; 2]) <= 4 * eps);
  ## A 1 by 1 argument stands for a scalar and for a 1 by 1 matrix.
  [ev, v, ifail] = orvenf ("f02abf", 2, 1, 1, 1, 0);
  assert (ev, 2);  assert (v, 1);
endfunction

## The integers of the "Supplied/Expected ... dimension" lines, in order.
function d = dim_lines (out)
  t = regexp (out, "(?:Supplied|Expected) (?:first|second) dimension\\s*:\\s*(-?\\d+)", "tokens");
  d = cellfun (@(c) str2double (c{1}), t);
endfunction
