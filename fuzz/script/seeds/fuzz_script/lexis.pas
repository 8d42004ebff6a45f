{ comment } (* other *) // line
X := 'l''arbre' + #$41 + '12' * 2 + 1e3 + 9223372036854775807 + 1;
X := 1 div 0;
