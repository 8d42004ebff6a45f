X := Round(2.5) + Trunc(-2.7) + Int(2.7) + Frac(1.25) + Abs(-3) + Sqr(1.5) + Sqrt(16) + Exp(0) + Ln(1) + Power(2, 10);
X := Min(3, 2.5) + Max(1, 7, 4) + Sin(0) + Cos(0) + ArcTan(1) + Ord('A') + Length(Chr(233));
X := StrToInt('12') + StrToIntDef('x', 7) + StrToFloat('2,5') + Ceil(1.2) + Floor(-1.2) + RoundTo(1.125, -2);
X := FloatToStr(1/3) + LowerCase('AB') + IfThen(X > 0, 'o', 'n');
X := Refuse;
