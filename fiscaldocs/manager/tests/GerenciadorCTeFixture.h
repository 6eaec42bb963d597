#pragma once

#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"

#include "fiscaldocs/cte/tests/CopiaTabelasCTe.h"
#include "platform/ui/RichEdit.h"

#include <QTextBlock>

#include <functional>
#include <memory>

// The manager opened on the demo CT-e of db/838 (1: 3.00; 838002 and
// 838003: 4.00; 838004 typed by hand) against the stand-in gateway; the CT-e
// tables are put back after each test.

namespace {

class GerenciadorCTeTeste : public GerenciadorComCopiaTeste<CopiaTabelasCTe>
{
protected:
    QString cte(int id, const QString &colunas = u"situacao"_qs)
    {
        return valor(u"SELECT %1 FROM kavro_fis.cte WHERE id_cte = %2"_qs.arg(colunas).arg(id));
    }
    QString chave(int id) { return cte(id, u"chave_acesso"_qs); }

    // The window opened for the CT-e `ids` with only `marcados` ticked; `acao` runs while it shows.
    void naJanela(const QList<int> &ids, const QList<int> &marcados, const std::function<void(TF_eDoc &)> &acao)
    {
        abreLista(15, ids, &TF_eDoc::Q_Cte, u"id_cte"_qs, marcados, &TF_eDoc::gerenciarCTe, acao);
    }

    // The requests of one CT-e operation ("envia", "descarta" ...).
    QList<QMap<QString, QString>> pedidos(const QByteArray &operacao) const { return pedidosGateway("/cte/" + operacao); }
    QStringList descartadas() const
    {
        QStringList chaves;
        for (const auto &p : pedidos("descarta"))
            chaves << p.value(u"chavenota"_qs);
        return chaves;
    }
    StandInGateway::Roteiro roteiro(const QString &situacao, const QString &cstat, const QString &motivo)
    {
        StandInGateway::Roteiro r;
        r.situacao = situacao;
        r.cstat = cstat;
        r.motivo = motivo;
        return r;
    }
};


} // namespace
