#pragma once

#include <QString>

class RichEdit;

// The fiscal document manager's progress line (TF_eDoc::exibirLog, see
// foundation/U_eDoc.h), for the manager to write into its RichProgresso:
// `texto` as a new line at the end in the colour (a TColor), bold unless
// black, the log focused when it can take the focus. In a company of country
// 5860 a failure line (red) also shows the warning "Ocorreu um erro ao tentar
// executar o processo solicitado. Segue abaixo o erro retornado." with the
// line below it. Pending window messages are processed afterwards, so the
// line shows at once.
inline constexpr int CodigoPaisAvisoFalha = 5860;
void ExibeLinhaProgressoEDoc(RichEdit &RichProgresso, const QString &texto, int cor, int codigoPaisEmpresa);
