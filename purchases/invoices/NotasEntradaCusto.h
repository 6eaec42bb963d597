#pragma once

// The rules of an invoice's financial distribution that need no window:
// who may change or delete a line, when a new line may be added, and when
// the distributed amount stops the record window from closing.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// A payable of the invoice as the distribution rights read it.
struct TituloDaDistribuicao {
    QString SituacaoAprovacao; // 'A' approved, 'V' endorsed, ...
    QString Origem;            // 'P': carried over, never blocks
};

// The user's employee row (none: Existe false).
struct DireitosDistribuicao {
    bool Existe = false;
    int PermiteExcluirDistribFin = 0;
    int AlterarDistribuicao = 0;
};

enum class OperacaoDistribuicao { Modifica, Exclui };

// Why the user may not change or delete a line of the invoice, or none.
// With payment approval on (APROVACAO_PAGAMENTO 1), every payable of the
// invoice is looked at, whatever row its list is on: an approved or
// endorsed one not carried over blocks a user whose ALTERAR_DISTRIBUICAO
// is 0.
std::optional<QString> RecusaDistribuicao(OperacaoDistribuicao Operacao, const DireitosDistribuicao &Direitos,
                                          bool AprovacaoPagamento, const std::vector<TituloDaDistribuicao> &Titulos);

// Why a new line may not be added: an entry before the cost system's start
// date, or nothing left to distribute.
std::optional<QString> RecusaNovaDistribuicao(const QDate &DataSistemaCusto, const QDate &DataEntrada,
                                              double ADistribuir, double Distribuido);

// The message that keeps the record window open while the distributed
// amount differs from the invoice total; none when they agree.
std::optional<QString> DivergenciaRateio(double Distribuido, double ValorNota);
